// An application through the whole handheld sync: sent from "To Palm" into a
// handheld database, filled by "the handheld program" (offset 7 set to 0, its
// log records appended), fetched back into "From Palm" as application file,
// error/event log and text files; sends the handheld cannot take; databases
// that are not fetched; a damaged one; the user's abort.

#include "HandheldDatabases.h"
#include "TempDir.h"

#include "conduit/ConduitIdentity.h"
#include "conduit/Synchronizer.h"
#include "link/AppCodeSettings.h"
#include "link/ApplicationReceive.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"
#include "model/CodeTransform.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/IDPCommands.h"
#include "model/Identities.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "platform/handheld/CreatorValues.h"
#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/PdbDatabase.h"
#include "platform/handheld/SyncManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace vexa;
using namespace vexa::test;
namespace fs = std::filesystem;

namespace {

// The name is UTF-8 and is used as the file name in To Palm. The fetch must give the same name
// back in From Palm, so its non-ASCII bytes test the conversion both ways.
constexpr const char* AppName = "Kran_\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"; // "Kran_äöüß"
// The same name as single-byte Windows-1252 text, the form the header is expected to hold as a
// null-terminated string from offset 52.
constexpr const char* AnsiAppName = "Kran_\xE4\xF6\xFC\xDF";
constexpr int16_t CounterValue = 1234;
// Stored as the memory channel's MeasuredValue; the round trip checks that it comes back
// unchanged.
constexpr int32_t MemoryValue = 0x012345;

// A progress whose user presses abort at a given status text.
class TAbortAt : public THeadlessCommProgress {
public:
    // An empty text never matches, so Perform's default gives a progress that never aborts.
    explicit TAbortAt(std::string at) : at_(std::move(at)) {}
    void SetMessage(const std::string& text) override
    {
        // The base class gets the text first, so the aborting status is still shown before Abort.
        // Only an exact match of the whole text aborts.
        THeadlessCommProgress::SetMessage(text);
        if (!at_.empty() && text == at_)
            Abort();
    }

private:
    std::string at_;
};

// Builds four modules, five channels and the application's texts. The master's cycle time is a
// parameter because 80 makes the send fail, while the default 50 passes.
void BuildApplication(TApplInfo& a, uint16_t cycleTime = 50)
{
    TModule* hvq = a.AddModule(MakeModuleId(mtHVQ, 0));
    hvq->Name1 = "Hauptmodul \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F";
    hvq->Name2 = "Main";
    hvq->CycleTime = cycleTime;
    a.AddModule(MakeModuleId(mtGJA, 0))->Name1 = "Ventile";
    a.AddModule(MakeModuleId(mtGJA, 1))->Name1 = "Zylinder";
    TModule* gjf2 = a.AddModule(MakeModuleId(mtGJF2, 0));
    gjf2->Name1 = "Motor";
    // A non-ASCII FMI text, compared in its UTF-8 form after the round trip.
    gjf2->FmiTexts[0][0] = "\xC3\x9C" "bertemperatur";
    gjf2->FmiTexts[3][1] = "Low pressure";

    auto vin = std::make_unique<TChannel>(ctVIN);
    vin->SetId(MakeChannelId(ctVIN, mtHVQ, 0, 1));
    vin->Name1 = "Druck \xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F";
    // Only the first of the four adjustable flags is set; Verify after the fetch compares these
    // adjustables too.
    vin->Adjustable = {true, false, false, false};
    vin->AdjMin = 0;
    vin->AdjMax = 100 * 256;
    vin->AdjValue = 5 * 256;
    a.AddChannel(std::move(vin));
    auto counter = std::make_unique<TChannel>(ctECNT);
    // It has the same number 1 as the input channel but another kind, so the two ids differ by
    // kind.
    counter->SetId(MakeChannelId(ctECNT, mtHVQ, 0, 1));
    counter->Name1 = "Hubz\xC3\xA4hler";
    // StoreValue makes this one of the two stored values the header comment counts; the memory
    // channel is the other.
    counter->StoreValue = true;
    counter->MeasuredInt = CounterValue;
    counter->MeasuredValue = CounterValue * 256;
    a.AddChannel(std::move(counter));
    // A function parameter without adjustables: the handheld holds none for it.
    auto parameter = std::make_unique<TChannel>(ctFP);
    parameter->SetId(MakeChannelId(ctFP, mtHVQ, 0, 1));
    parameter->Name1 = "Faktor";
    a.AddChannel(std::move(parameter));
    auto memory = std::make_unique<TChannel>(ctMEM);
    // Number 2, so in the 351-channel case the memory filler skips n = 2, since FindChannel
    // already finds it.
    memory->SetId(MakeChannelId(ctMEM, mtHVQ, 0, 2));
    memory->Name1 = "Merker";
    memory->StoreValue = true;
    memory->MeasuredValue = MemoryValue;
    a.AddChannel(std::move(memory));
    auto valve = std::make_unique<TChannel>(ctDOUT);
    valve->SetId(MakeChannelId(ctDOUT, mtGJA, 0, 1));
    valve->Name1 = "Ventil";
    a.AddChannel(std::move(valve));

    a.Description = "Kran S\xC3\xBC" "d";
    a.Version = TVersion(1, 2);
    // A CRLF comment: the record holds it without the CR, and the fetched file has the CR again.
    a.Comment = "Zeile 1\r\nZeile 2";
    a.Language1 = 1;
    a.Language2 = 2;
    // The default language lands in header byte 10.
    a.DefaultLanguage = 1;
}

// A wide log record (16 bytes): time, id, kind, value and status.
std::vector<uint8_t> LogEntry(uint8_t kind, uint8_t day, TChannelId id)
{
    // Byte 3 takes the day, which shows in the text files' names. Bytes 6 to 9 hold the channel id
    // low byte first, and byte 10 holds the kind: the round-trip test counts 0 as an error and 1
    // as an event.
    return {0, 0, 9, day, 3, 26, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24), kind, 0,
            0, 1, 0, 5};
}

// Each test gets its own handheld, target and log folders; SetUp connects them to the conduit and
// TearDown undoes that.
class HandheldRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Remembers whether LC_ALL was set and to what, so TearDown can restore or unset it
        // exactly. The test itself runs with LC_ALL=C.
        const char* old = std::getenv("LC_ALL");
        hadLcAll = old != nullptr;
        savedLcAll = old ? old : "";
        ::setenv("LC_ALL", "C", 1);
        fs::create_directories(ToPalm());
        fs::create_directories(FromPalm());
        // Points the conduit's target setting at a temporary folder, under which To Palm and From
        // Palm were just made. A nonzero result stops the test.
        ASSERT_EQ(CmSetCreatorValueString(ConduitCreator, TargetDirValue, target.Path()), 0);
        // The sync log goes to its own file, which LogText and Logged read.
        SetSyncLogFile(logDir.File("sync.log"));
        // The attached folder serves as the handheld's storage: its databases are .pdb files, as
        // DbFile shows.
        ASSERT_EQ(HhAttachFolder(handheld.Path()), 0);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. Removing the creator values file drops the target folder and
        // format flags, and removing the app codes file drops the codes StoreToolAppCodes saved,
        // so nothing carries into the next test.
        HhDetachFolder();
        SetSyncLogFile("");
        std::remove(CreatorValuesFile().c_str());
        std::remove(AppCodesFileName(AppCodesFolder()).c_str());
        if (hadLcAll)
            ::setenv("LC_ALL", savedLcAll.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }

    // The folders the sync reads from and writes to, under the target folder.
    std::string ToPalm() const { return target.File("To Palm"); }
    std::string FromPalm() const { return target.File("From Palm"); }

    // An empty code leaves the application without a code transform; any other code protects it.
    void WriteApplication(const std::string& name, uint16_t cycleTime = 50, const std::string& code = "")
    {
        TApplInfo a;
        BuildApplication(a, cycleTime);
        if (!code.empty())
            a.CodeTransform = MakeCodeTransform(code);
        a.SaveToFile(ToPalm() + "/" + name);
    }

    // The codes the development tool keeps for its user.
    static void StoreToolAppCodes(const std::vector<std::string>& codes)
    {
        TAppCodeList list;
        for (const std::string& code : codes)
            list.Add(code);
        // Saved in AppCodesFolder under AppCodePassText; TearDown deletes the file.
        SaveAppCodes(list, AppCodesFolder(), AppCodePassText());
    }

    int32_t Perform(int32_t type, const std::string& abortAt = "")
    {
        // Offers the conduit every database of its creator as the remote list. An empty list is
        // passed as a null pointer with count 0.
        std::vector<TDbListEntry> list = HhListDatabases(ConduitCreator);
        TSyncProperties properties {};
        properties.SyncType = type;
        properties.RemoteCount = int32_t(list.size());
        properties.RemoteDbList = list.empty() ? nullptr : list.data();
        // The factory makes a new progress on each call, each aborting at the same status text.
        TSynchronizer sync(properties, [abortAt] { return std::make_unique<TAbortAt>(abortAt); });
        return sync.Perform();
    }

    std::string LogText() const
    {
        std::ifstream in(logDir.File("sync.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The added line feed makes a match count only at a line's end, so expected lines must include
    // their trailing spaces.
    bool Logged(const std::string& line) const { return LogText().find(line + "\n") != std::string::npos; }

    std::string DbFile(const std::string& name) const { return handheld.File(name + ".pdb"); }

    // The database as the handheld program leaves it after loading it into a
    // master: offset 7 = 0, edit applied.
    void FillOnHandheld(const std::string& name, const std::function<void(TPdbDatabase&)>& edit = {})
    {
        TPdbDatabase db = LoadPdbFile(DbFile(name));
        // Setting offset 7 to 0 marks the database as filled by the handheld program; only such
        // databases are fetched.
        db.Records[0].Data[hah::MadeByConduit] = 0;
        if (edit)
            edit(db);
        SavePdbFile(DbFile(name), db);
    }

    // The format flags choose which files a fetch writes: 1 gives only the application, and 0x33
    // adds the log and both text files.
    void SetFormatFlags(uint32_t flags) { ASSERT_EQ(CmSetCreatorValueDword(ConduitCreator, FormatFlagsValue, flags), 0); }

    TempDir handheld;
    TempDir target;
    TempDir logDir;
    std::string savedLcAll;
    bool hadLcAll = false;
};

// Reads a big-endian 16-bit word, the byte order of the header and of message records.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] << 8 | bytes[at + 1]); }

} // namespace

TEST_F(HandheldRoundTripTest, ApplicationToTheHandheldAndBackWithItsLog)
{
    const std::string file = std::string(AppName) + ".idt";
    WriteApplication(file);
    // The send renames the file with .sent, so it is not sent again.
    ASSERT_EQ(Perform(ePCtoHH), 0);
    EXPECT_TRUE(Logged("-1\t- Syncronized -> handheld: " + file));
    EXPECT_FALSE(fs::exists(ToPalm() + "/" + file));
    EXPECT_TRUE(fs::exists(ToPalm() + "/" + file + ".sent"));

    const TPdbDatabase db = LoadPdbFile(DbFile("VEXAapp50"));
    EXPECT_EQ(db.Name, "VEXAapp50");
    EXPECT_EQ(db.Attributes, 0x40);
    EXPECT_EQ(db.Version, 2);
    EXPECT_EQ(db.Creator, ConduitCreator);
    EXPECT_EQ(db.Type, ConduitDbType);
    // Header, application info, 4 modules and 2 FMI records of the GJF2, 3
    // channels with their functions and adjustables, 2 stored values.
    const std::vector<uint8_t>& h = db.Records[0].Data;
    ASSERT_EQ(h.size(), 308u);
    const size_t records = db.Records.size();
    EXPECT_EQ(std::vector<uint8_t>(h.begin(), h.begin() + 4), (std::vector<uint8_t> {0xFF, 0xFF, 0x01, 0x34}));
    EXPECT_EQ(h[4], 0);
    EXPECT_EQ(h[5], 0);
    EXPECT_EQ(h[6], 0);
    // Offset 7 is 0xFF while the database is still as the conduit made it.
    EXPECT_EQ(h[7], 0xFF);
    EXPECT_EQ(TVersion(h[8], h[9]), ExpectedIdpVersions[mtHVQ]);
    EXPECT_EQ(h[10], 1); // the default language
    // 5 equals the number of channels BuildApplication adds.
    EXPECT_EQ(Word(h, 12), 5);
    // 2 + 6 is 8, the index of the first record after the header, application info, four modules
    // and two FMI records.
    EXPECT_EQ(Word(h, 16), 2 + 6);
    // Offset 14 counts the records after those first eight.
    EXPECT_EQ(Word(h, 14), records - 8);
    EXPECT_EQ(h[18], 0xFF);
    EXPECT_EQ(h[38], 4);
    EXPECT_EQ(h[39], 6);
    EXPECT_EQ(Word(h, 40), 2);
    EXPECT_EQ(Word(h, 42), 8);
    // Offsets 46 and 50 both hold the total record count.
    EXPECT_EQ(Word(h, 46), records);
    EXPECT_EQ(Word(h, 50), records);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[52])), AnsiAppName);
    // The application info (full form) and the first module record, texts in Windows-1252.
    const std::vector<uint8_t>& info = db.Records[1].Data;
    EXPECT_EQ(Word(info, 0), cmdApplInfo);
    // Bytes 2 and 3 hold the data length big-endian, as MessageRecord writes it: 376 bytes is the
    // full application info.
    EXPECT_EQ(Word(info, 2), 376);
    // Data offset 16 holds the description; offset 38 holds the comment with its CR removed.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&info[4 + 16])), "Kran S\xFC" "d");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&info[4 + 38])), "Zeile 1\nZeile 2");
    const std::vector<uint8_t>& master = db.Records[2].Data;
    EXPECT_EQ(Word(master, 0), cmdModule);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&master[4 + 2])), "Hauptmodul \xE4\xF6\xFC\xDF");

    // The handheld program loaded it into a master and added that master's log.
    const TChannelId valve = MakeChannelId(ctDOUT, mtGJA, 0, 1);
    // Marks both logs present and appends a 156-byte log header record. It then appends one
    // log-records record with two 16-byte entries for the valve: an error (kind 0) on day 3 and an
    // event (kind 1) on day 5.
    FillOnHandheld("VEXAapp50", [&](TPdbDatabase& filled) {
        filled.Records[0].Data[hah::ErrorLogPresent] = 1;
        filled.Records[0].Data[hah::EventLogPresent] = 1;
        AppendRecord(filled, MessageRecord(cmdLogHeader, std::vector<uint8_t>(156, 0)));
        std::vector<uint8_t> entries = LogEntry(0, 3, valve);
        const std::vector<uint8_t> event = LogEntry(1, 5, valve);
        entries.insert(entries.end(), event.begin(), event.end());
        AppendRecord(filled, MessageRecord(cmdLogRecords, entries));
    });
    // 0x33 asks for the application, the error/event log and two separate text files, which the
    // log line lists as .idt/.ide/.errors.txt/.events.txt.
    SetFormatFlags(0x33);
    ASSERT_EQ(Perform(eHHtoPC), 0) << LogText();

    const std::string base = FromPalm() + "/" + AppName;
    EXPECT_TRUE(Logged("-1\t- Syncronized -> PC: " + std::string(AppName) + ".idt/.ide/.errors.txt/.events.txt/"));
    EXPECT_TRUE(fs::exists(base + ".ide"));
    // Each text file is named after the span of its entries; with one entry, the span starts and
    // ends on the same day.
    EXPECT_TRUE(fs::exists(base + " 03-03-26 - 03-03-26.errors.txt"));
    EXPECT_TRUE(fs::exists(base + " 03-05-26 - 03-05-26.events.txt"));

    TApplInfo original;
    // The fetched application is compared with the .sent copy of what was sent.
    original.LoadFromFile(ToPalm() + "/" + file + ".sent", false);
    TApplInfo fetched;
    fetched.LoadFromFile(base + ".idt", false);
    EXPECT_TRUE(VerifyApplication(original, fetched));
    EXPECT_EQ(fetched.Comment, "Zeile 1\r\nZeile 2");
    EXPECT_EQ(fetched.GetModule(3)->FmiTexts[0][0], "\xC3\x9C" "bertemperatur");
    // Adjustables and the stored value of the memory channel came back too.
    for (size_t i = 0; i < original.GetChannelCount(); ++i)
        EXPECT_NO_THROW(original.Channels()[i]->Verify(*fetched.Channels()[i], true));
    // Looked up by id, since its value must survive the trip through the handheld's stored-value
    // record.
    const TChannel* memory = fetched.FindChannel(MakeChannelId(ctMEM, mtHVQ, 0, 2));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->MeasuredValue, MemoryValue);

    TErrorLog log;
    TApplInfo logApplication;
    log.LoadFromFile(base + ".ide", logApplication, false);
    // One error and one event, from the two kinds appended above.
    EXPECT_EQ(log.ErrorCount, 1);
    EXPECT_EQ(log.EventCount, 1);
}

TEST_F(HandheldRoundTripTest, SendsTheHandheldCannotTake)
{
    // A master cycle time of 80, which the handheld refuses.
    struct Case {
        const char* Name;
        uint16_t CycleTime;
    } cases[] = {{"slow.idt", 80}};
    for (const Case& c : cases)
        WriteApplication(c.Name, c.CycleTime);
    // 351 channels.
    {
        TApplInfo big;
        BuildApplication(big);
        // Adds channels of seven kinds, numbers 1 to 50 each, skipping ids that already exist,
        // until there are 351: five from BuildApplication plus 346 fillers.
        for (unsigned kind : {ctMEM, ctTMR, ctALRM, ctHCNT, ctDAC, ctMAC, ctIAC})
            for (unsigned n = 1; n <= 50 && big.GetChannelCount() < 351; ++n) {
                if (big.FindChannel(MakeChannelId(kind, mtHVQ, 0, n)))
                    continue;
                auto channel = std::make_unique<TChannel>(uint8_t(kind));
                channel->SetId(MakeChannelId(kind, mtHVQ, 0, n));
                big.AddChannel(std::move(channel));
            }
        ASSERT_EQ(big.GetChannelCount(), 351u);
        big.SaveToFile(ToPalm() + "/big.idt");
    }
    // Returns -1 because applications failed. Both refusals are logged, both files stay in To Palm
    // without .sent, and no database is left.
    EXPECT_EQ(Perform(ePCtoHH), -1);
    for (const char* name : {"big.idt", "slow.idt"}) {
        EXPECT_TRUE(Logged(std::string("22\t  -") + name +
                           ": The application is erroneous: Check with VEXAdevelop! "))
            << LogText();
        EXPECT_TRUE(fs::exists(ToPalm() + "/" + name));
    }
    EXPECT_TRUE(HhListDatabases(ConduitCreator).empty());
}

TEST_F(HandheldRoundTripTest, AllElevenNumbersTakenDeletesNothing)
{
    // Writes VEXAapp50 to VEXAapp60, eleven databases, directly as files.
    for (unsigned n = 50; n <= 60; ++n) {
        TPdbDatabase db;
        db.Name = "VEXAapp" + std::to_string(n);
        db.Creator = ConduitCreator;
        db.Type = ConduitDbType;
        SavePdbFile(handheld.File(db.Name + ".pdb"), db);
    }
    // Detaches and re-attaches, so the handheld is attached with the files just written.
    HhDetachFolder();
    ASSERT_EQ(HhAttachFolder(handheld.Path()), 0);
    WriteApplication("crane.idt");
    // There is no free number: the send fails, none of the eleven is deleted, and crane.idt keeps
    // its name.
    EXPECT_NE(Perform(ePCtoHH), 0);
    EXPECT_NE(LogText().find("22\t  -crane.idt: Too many update applications on handheld: "), std::string::npos);
    EXPECT_EQ(HhListDatabases(ConduitCreator).size(), 11u);
    EXPECT_TRUE(fs::exists(ToPalm() + "/crane.idt"));
}

TEST_F(HandheldRoundTripTest, OnlyDatabasesFilledOnTheHandheldAreFetched)
{
    WriteApplication("crane.idt");
    ASSERT_EQ(Perform(ePCtoHH), 0);
    // Offset 7 still 0xFF: made by the conduit, not fetched.
    EXPECT_EQ(Perform(eHHtoPC), 0);
    EXPECT_TRUE(fs::is_empty(FromPalm()));

    // Another format tag.
    FillOnHandheld("VEXAapp50", [](TPdbDatabase& db) { db.Records[0].Data[hah::FormatTag + 1] = 0x35; });
    // 16399 is 0x400F, the code the log line prints. Nothing is written to From Palm.
    EXPECT_EQ(Perform(eHHtoPC), 16399);
    EXPECT_TRUE(Logged("22\tPlease install a newer version of the VEXAdevelop conduit."));
    EXPECT_TRUE(Logged("-1\t  -crane: Install newer version:  0000400F")) << LogText();
    EXPECT_TRUE(fs::is_empty(FromPalm()));
}

TEST_F(HandheldRoundTripTest, DamagedDatabaseIsLoggedAndTheNextFetched)
{
    WriteApplication("a.idt");
    WriteApplication("b.idt");
    ASSERT_EQ(Perform(ePCtoHH), 0);
    FillOnHandheld("VEXAapp50", [](TPdbDatabase& db) {
        // A channel record whose data length reaches beyond the record.
        auto& record = db.Records[Word(db.Records[0].Data, hah::ChannelSectionIndex)].Data;
        // Bytes 2 and 3 are the big-endian data length: 0x05D0 is 1488, which the log names.
        record[2] = 0x05;
        record[3] = 0xD0;
    });
    // The second database is filled unchanged, so it is still fetched after the first fails.
    FillOnHandheld("VEXAapp51");
    SetFormatFlags(1);
    // Returns -1 because one database failed, though the other was written.
    EXPECT_EQ(Perform(eHHtoPC), -1);
    EXPECT_NE(LogText().find("-1\t  -a: Damaged handheld database VEXAapp50, record 8: its data length 1488 reaches "
                             "beyond the record "),
              std::string::npos)
        << LogText();
    EXPECT_FALSE(fs::exists(FromPalm() + "/a.idt"));
    EXPECT_TRUE(fs::exists(FromPalm() + "/b.idt"));
    EXPECT_TRUE(Logged("-1\t- Syncronized -> PC: b.idt/"));
}

TEST_F(HandheldRoundTripTest, AbortEndsTheSyncAndLeavesNothingPartial)
{
    WriteApplication("a.idt");
    WriteApplication("b.idt");
    // Aborts at the first "Checksum calculation" status. The sync ends there, so neither file is
    // sent and no database remains.
    EXPECT_NE(Perform(ePCtoHH, "Checksum calculation"), 0);
    EXPECT_TRUE(Logged("22\t  -a.idt: Transmission aborted ")) << LogText();
    EXPECT_TRUE(HhListDatabases(ConduitCreator).empty());
    EXPECT_TRUE(fs::exists(ToPalm() + "/a.idt"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/b.idt"));
    // The next sync sends both.
    EXPECT_EQ(Perform(ePCtoHH), 0);
    // One database for each file.
    EXPECT_EQ(HhListDatabases(ConduitCreator).size(), 2u);
}

TEST_F(HandheldRoundTripTest, FileNamesThatCannotBeFilesFailTheDatabase)
{
    WriteApplication("crane.idt");
    ASSERT_EQ(Perform(ePCtoHH), 0);
    const struct {
        const char* Stored;
        const char* LogName;
    } cases[] = {{"", "VEXAapp50"}, {".", "."}, {"..", ".."}, {"../crane", "../crane"}, {"a/b", "a/b"}};
    for (const auto& c : cases) {
        FillOnHandheld("VEXAapp50", [&](TPdbDatabase& db) {
            // Zeroes from hah::FileName to the end, so the copied name ends with a null byte.
            std::fill(db.Records[0].Data.begin() + hah::FileName, db.Records[0].Data.end(), 0);
            std::copy_n(c.Stored, std::strlen(c.Stored), db.Records[0].Data.begin() + hah::FileName);
        });
        EXPECT_EQ(Perform(eHHtoPC), -1) << c.Stored;
        EXPECT_TRUE(Logged(std::string("-1\t  -") + c.LogName + ": The application's file name \"" + c.Stored +
                           "\" cannot name a file "))
            << LogText();
        EXPECT_TRUE(fs::is_empty(FromPalm()));
        // "../crane" taken from From Palm would reach target/crane.idt, so that path must stay
        // absent.
        EXPECT_FALSE(fs::exists(target.File("crane.idt")));
    }
}

TEST_F(HandheldRoundTripTest, DatabaseWithoutMasterFailsAndTheSyncGoesOn)
{
    WriteApplication("a.idt");
    WriteApplication("b.idt");
    ASSERT_EQ(Perform(ePCtoHH), 0);
    // The HVQ's module record turned into a GJE's.
    FillOnHandheld("VEXAapp50", [](TPdbDatabase& db) { db.Records[2].Data[4 + 1] = mtGJE; });
    FillOnHandheld("VEXAapp51");
    SetFormatFlags(1);
    EXPECT_EQ(Perform(eHHtoPC), -1);
    // Two lines appear: a '*' warning that module records exist without a master, then the '-'
    // failure for the database.
    EXPECT_TRUE(Logged("-1\t  *a: 6 module record(s) found, but no master; possibly corrupt file! ")) << LogText();
    EXPECT_TRUE(Logged("-1\t  -a: No master module record in handheld database VEXAapp50 ")) << LogText();
    EXPECT_FALSE(fs::exists(FromPalm() + "/a.idt"));
    EXPECT_TRUE(fs::exists(FromPalm() + "/b.idt"));
}

TEST_F(HandheldRoundTripTest, AbortDuringAFetchWritesNothing)
{
    WriteApplication("a.idt");
    WriteApplication("b.idt");
    ASSERT_EQ(Perform(ePCtoHH), 0);
    FillOnHandheld("VEXAapp50");
    FillOnHandheld("VEXAapp51");
    SetFormatFlags(0x33);
    // Aborts at the "Application info" status of the first fetch. Nothing reaches From Palm, and
    // both databases stay on the handheld.
    EXPECT_NE(Perform(eHHtoPC, "Application info"), 0);
    EXPECT_TRUE(Logged("-1\t  -a: Transmission aborted ")) << LogText();
    EXPECT_TRUE(fs::is_empty(FromPalm()));
    EXPECT_EQ(HhListDatabases(ConduitCreator).size(), 2u);
    // Both wait for the next sync.
    EXPECT_EQ(Perform(eHHtoPC), 0);
    EXPECT_TRUE(fs::exists(FromPalm() + "/a.idt"));
    EXPECT_TRUE(fs::exists(FromPalm() + "/b.idt"));
}

TEST_F(HandheldRoundTripTest, ProtectedApplicationWithItsCodeStoredByTheToolGoesAndComesBack)
{
    const TAppCodeTransform code = MakeCodeTransform("Kran-4711");
    // Protected with the code "Kran-4711"; the tool's stored list holds it among others, so the
    // send can open the file.
    WriteApplication("crane.idt", 50, "Kran-4711");
    StoreToolAppCodes({"other", "Kran-4711"});
    ASSERT_EQ(Perform(ePCtoHH), 0) << LogText();
    EXPECT_TRUE(Logged("-1\t- Syncronized -> handheld: crane.idt"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/crane.idt.sent"));
    // The codes live only as long as the sync.
    EXPECT_EQ(KnownAppCodes.Count(), 0u);

    FillOnHandheld("VEXAapp50");
    SetFormatFlags(1);
    ASSERT_EQ(Perform(eHHtoPC), 0) << LogText();
    TApplInfo fetched;
    fetched.LoadFromFile(FromPalm() + "/crane.idt", false);
    // The fetched file keeps the same code transform as the one sent.
    EXPECT_EQ(fetched.CodeTransform, code);
}

TEST_F(HandheldRoundTripTest, ProtectedApplicationWithoutItsCodeIsSkippedWhereNobodyCanBeAsked)
{
    WriteApplication("crane.idt", 50, "Kran-4711");
    WriteApplication("open.idt");
    // Only a wrong code is stored and the headless progress cannot ask the user. So crane.idt is
    // skipped with a permission message, while open.idt is sent.
    StoreToolAppCodes({"other"});
    EXPECT_EQ(Perform(ePCtoHH), -1);
    EXPECT_TRUE(Logged("22\t  -crane.idt: You do not have permission to open file \"" + ToPalm() +
                       "/crane.idt\". Wrong application code. "))
        << LogText();
    EXPECT_TRUE(fs::exists(ToPalm() + "/crane.idt"));
    EXPECT_TRUE(fs::exists(ToPalm() + "/open.idt.sent"));
    // Only open.idt's database.
    EXPECT_EQ(HhListDatabases(ConduitCreator).size(), 1u);
}

TEST_F(HandheldRoundTripTest, ADamagedOrForeignFirstDatabaseCostsOnlyItsNumber)
{
    // Not a database at all, and a database of another name in its file.
    const std::function<void(const std::string&)> inTheWay[] = {
        [](const std::string& file) { std::ofstream(file, std::ios::binary) << "garbage"; },
        [](const std::string& file) {
            TPdbDatabase other;
            other.Name = "Memo";
            other.Creator = FourCharCode("memo");
            other.Type = ConduitDbType;
            SavePdbFile(file, other);
        },
    };
    // Each round first removes the previous round's VEXAapp50 and VEXAapp51, then places the
    // obstacle while the folder is detached.
    for (const auto& place : inTheWay) {
        for (const std::string& entry : {std::string("VEXAapp50"), std::string("VEXAapp51")})
            fs::remove(DbFile(entry));
        HhDetachFolder();
        place(DbFile("VEXAapp50"));
        // Its bytes before the sync, to show afterwards that the sync left the file unchanged.
        std::ifstream in(DbFile("VEXAapp50"), std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(HhAttachFolder(handheld.Path()), 0);
        // A fresh log, so the search sees only this round.
        std::remove(logDir.File("sync.log").c_str());
        WriteApplication("crane.idt");
        WriteApplication("dredger.idt");

        ASSERT_EQ(Perform(ePCtoHH), 0) << LogText();
        // The first number cannot be made. It is logged with '*', and the sends go on with the
        // next numbers.
        EXPECT_NE(LogText().find("-1\t  *VEXAapp50: cannot be made ("), std::string::npos) << LogText();
        EXPECT_TRUE(fs::exists(ToPalm() + "/crane.idt.sent"));
        EXPECT_TRUE(fs::exists(ToPalm() + "/dredger.idt.sent"));
        // The first byte of the stored file name shows that crane.idt went to VEXAapp51 and
        // dredger.idt to VEXAapp52.
        EXPECT_EQ(LoadPdbFile(DbFile("VEXAapp51")).Records[0].Data[hah::FileName], 'c');
        EXPECT_EQ(LoadPdbFile(DbFile("VEXAapp52")).Records[0].Data[hah::FileName], 'd');
        std::ifstream after(DbFile("VEXAapp50"), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), before);
        // Cleanup for the next round; VEXAapp51 is removed at that round's start.
        fs::remove(DbFile("VEXAapp52"));
        fs::remove(DbFile("VEXAapp50"));
    }
}
