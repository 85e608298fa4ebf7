// The responder over handheld databases made by its own writer: identification
// when sending and when fetching (with and without a master record), the
// module information, unsupported requests, stored values, adjustables and
// the log blocks on both sides of protocol 6.03.

#include "HandheldDatabases.h"
#include "TempDir.h"

#include "conduit/CondComInterface.h"
#include "link/ApplicationReceive.h"
#include "link/ApplicationSend.h"
#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/Module.h"
#include "platform/handheld/HandheldErrors.h"
#include "model/IDPCommands.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"
#include "platform/handheld/HotSyncLog.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vexa;
using namespace vexa::test;

namespace {

TIDPMsg Message(uint16_t command, const std::vector<uint8_t>& data)
{
    return TIDPMsg::CreateWithData(command, data);
}

// A module record's data: the module id little-endian (number, type), then its fields.
TIDPMsg ModuleMessage(unsigned type, unsigned number)
{
    // Builds a 40-byte module record with every byte zero except the id, so ModuleMessage(mtGJA,
    // 1) has 1 at byte 0 and the mtGJA code at byte 1.
    std::vector<uint8_t> data(40, 0);
    data[0] = uint8_t(number);
    data[1] = uint8_t(type);
    return Message(cmdModule, data);
}

// Little-endian, lowest byte first: an id of 0x11223344 gives {0x44, 0x33, 0x22, 0x11}.
std::vector<uint8_t> IdBytes(TChannelId id)
{
    return {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
}

// Builds a 120-byte channel record: the id in bytes 0..3, valueAt76 little-endian in bytes 76..79,
// and zeros everywhere else.
TIDPMsg ChannelMessage(TChannelId id, int32_t valueAt76 = 0)
{
    std::vector<uint8_t> data(120, 0);
    const auto bytes = IdBytes(id);
    std::copy(bytes.begin(), bytes.end(), data.begin());
    // The value is cast to uint32_t before shifting, so a negative valueAt76 still yields its
    // two's-complement bytes.
    for (int i = 0; i < 4; ++i)
        data[76 + i] = uint8_t(uint32_t(valueAt76) >> (8 * i));
    return Message(cmdChannel, data);
}

// A request carrying the application code (16 bytes) and then its own bytes.
TIDPMsg Request(uint16_t command, const std::vector<uint8_t>& after)
{
    // The 16 leading zero bytes fill the application-code field; the request's own bytes start at
    // offset 16.
    std::vector<uint8_t> data(16, 0);
    data.insert(data.end(), after.begin(), after.end());
    return Message(command, data);
}

class ResponderTest : public ::testing::Test {
protected:
    // The log file is set before the handheld folder is attached, and the link is built only after
    // that folder is in place; a failed attach stops the test here.
    void SetUp() override
    {
        SetSyncLogFile(logDir.File("sync.log"));
        ASSERT_EQ(HhAttachFolder(handheld.Path()), 0);
        link = std::make_unique<TCondComInterface>(settings, progress);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the link is destroyed before its handheld folder is
        // detached, and the log file is cleared last.
        link.reset();
        HhDetachFolder();
        SetSyncLogFile("");
    }

    // The application info first, as every send stores it.
    std::string Make(const std::vector<TIDPMsg>& messages, const std::function<void(TPdbDatabase&)>& edit = {})
    {
        // The 376-byte application info goes first, so the caller's messages follow it and every
        // database is named "crane" with mtHVQ as master.
        std::vector<TIDPMsg> all = {Message(cmdApplInfo, std::vector<uint8_t>(376, 0))};
        all.insert(all.end(), messages.begin(), messages.end());
        return MakeFilledDatabase(*link, handheld.Path(), mtHVQ, all, "crane", edit);
    }
    void Open(const std::string& name) { ASSERT_EQ(link->OpenHandheldApp(EntryNamed(name)), 0); }

    // Reads the whole log file; if the file was removed and nothing was written since, the result
    // is an empty string.
    std::string LogText() const
    {
        std::ifstream in(logDir.File("sync.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir handheld;
    TempDir logDir;
    TempDir config;
    // Declared after config, so the INI file's temporary folder already exists when the settings
    // object is built.
    QSettings settings {QString::fromStdString(config.File("VEXAdevelop.conf")), QSettings::IniFormat};
    THeadlessCommProgress progress;
    // Rebuilt in each SetUp and reset in TearDown before the handheld folder is detached.
    std::unique_ptr<TCondComInterface> link;
};

} // namespace

TEST_F(ResponderTest, StandsOnAPortThatIsNeverOpened)
{
    // The other interface is built with a port in its settings, and it still reports closed.
    settings.setValue("Communication/ComPort", "/dev/null");
    TCondComInterface other(settings, progress);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_FALSE(link->IsOpen());
    EXPECT_FALSE(LinkOnline);
}

TEST_F(ResponderTest, IdentifyWhileSendingAnHvbApplication)
{
    // MasterIndex picks the master type whose database CreateHandheldApp creates and whose
    // identity the reply carries.
    link->MasterIndex = mtHVB;
    TCreateDB create = ApplicationCreateRecord();
    ASSERT_EQ(link->CreateHandheldApp(create), 0);
    EXPECT_STREQ(create.Name, "VEXAapp50");
    const TIDPMsg& reply = link->SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, 0, true);
    EXPECT_EQ(reply.GetCommand(), cmdIdentifyReply);
    // Word 2 holds the OS id of the HVB master, and bytes 0 and 1 hold its protocol version as
    // major and minor.
    EXPECT_EQ(reply.GetWord(2), ModuleTypeOsIds[mtHVB]);
    EXPECT_EQ(TVersion(reply.GetByte(0), reply.GetByte(1)), ExpectedIdpVersions[mtHVB]);
    EXPECT_EQ(reply.GetByte(4), 3);
    EXPECT_EQ(reply.GetByte(5), 64);
    // Word 6 is 0 while sending; the fetch test below expects 1 for an opened database.
    EXPECT_EQ(reply.GetWord(6), 0);
    link->CloseHandheldApp(false, create.Name);
}

TEST_F(ResponderTest, IdentifyWhileFetchingFindsTheMasterByItsModuleType)
{
    struct Case {
        std::vector<TIDPMsg> Modules;
        uint16_t OsId;
        const char* LogLine;
    };
    // The first two cases contain a master module type, so its OS id is returned; the other three
    // fall back to HandheldOsId and write the given log line. Cases three and four differ only in
    // how many module records the line counts, 1 or 2.
    const Case cases[] = {
        {{ModuleMessage(mtGJA, 0), ModuleMessage(mtHVQ, 0)}, uint16_t(ModuleTypeOsIds[mtHVQ]), nullptr},
        {{ModuleMessage(mtWYK8, 0)}, uint16_t(ModuleTypeOsIds[mtWYK8]), nullptr},
        // Byte 0 is the module number: GJA A0 is no HVQ, GJA A1 no HVB.
        {{ModuleMessage(mtGJA, 0)}, HandheldOsId,
         "  *crane: 1 module record(s) found, but no master; possibly corrupt file! "},
        {{ModuleMessage(mtGJA, 1), ModuleMessage(mtGJE, 0)}, HandheldOsId,
         "  *crane: 2 module record(s) found, but no master; possibly corrupt file! "},
        {{}, HandheldOsId, "  *crane: No module(s) found; possibly corrupt file!"},
    };
    // Each case builds its own database and deletes it at the end, so the next case can reuse the
    // name "crane".
    for (const Case& c : cases) {
        std::vector<TIDPMsg> messages = c.Modules;
        // Every case gets one channel record behind the modules, so only the module records vary.
        messages.push_back(ChannelMessage(MakeChannelId(0, mtHVQ, 0, 1)));
        // Without module records the channel section begins right behind the application info.
        const std::string name = Make(messages, [&](TPdbDatabase& db) {
            if (c.Modules.empty())
                SetHeaderWord(db, hah::ChannelSectionIndex, 2);
        });
        // Setting the log again and removing the file leaves LogText with only this case's output.
        SetSyncLogFile(logDir.File("sync.log"));
        std::remove(logDir.File("sync.log").c_str());
        Open(name);
        const TIDPMsg& reply = link->SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, 0, true);
        EXPECT_EQ(reply.GetWord(2), c.OsId);
        EXPECT_EQ(reply.GetWord(6), 1);
        // A log line is prefixed with "-1\t" and ended with a newline; a case with no line expects
        // an empty log.
        EXPECT_EQ(LogText(), c.LogLine ? "-1\t" + std::string(c.LogLine) + "\n" : "");
        link->CloseHandheldApp(false, {});
        ASSERT_EQ(SyncDeleteDB(name.c_str(), 0), 0);
    }
}

TEST_F(ResponderTest, ModuleInformationFromItsOwnRecord)
{
    const std::string without = Make({ModuleMessage(mtHVQ, 0), ChannelMessage(MakeChannelId(0, mtHVQ, 0, 1))});
    Open(without);
    // Without a module information record the request is refused: the reply is cmdError with the
    // single byte 11.
    const TIDPMsg& refused = link->SendAndWaitOrRaise(Message(cmdGetModuleInfo, {0, 0}), cmdModuleInfo, 0, true);
    EXPECT_EQ(refused.GetCommand(), cmdError);
    EXPECT_EQ(refused.GetDataLength(), 1);
    EXPECT_EQ(refused.GetByte(0), 11);
    link->CloseHandheldApp(false, {});
    SyncDeleteDB(without.c_str(), 0);

    // The information record lies behind the channels, away from offset 16.
    std::vector<uint8_t> entries = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::string with = Make({ModuleMessage(mtHVQ, 0), ModuleMessage(mtGJA, 0),
                                   ChannelMessage(MakeChannelId(0, mtHVQ, 0, 1))},
                                  [&](TPdbDatabase& db) {
                                      db.Records[0].Data[hah::ModuleInfoPresent] = 1;
                                      // The index is set to the current record count, so it points
                                      // at the record that AppendRecord adds on the next line.
                                      SetHeaderWord(db, hah::ModuleInfoIndex, uint16_t(db.Records.size()));
                                      AppendRecord(db, MessageRecord(cmdModuleInfo, entries));
                                  });
    Open(with);
    // The index differs from the channel section's, so the reply has to come from the header word,
    // not from the channel position.
    EXPECT_NE(link->Header().Word(hah::ModuleInfoIndex), link->Header().Word(hah::ChannelSectionIndex));
    // The last requested id that has an entry.
    const TIDPMsg& reply =
        link->SendAndWaitOrRaise(Message(cmdGetModuleInfo, {0, 2, 0, 0, 9, 9}), cmdModuleInfo, 0, true);
    EXPECT_EQ(reply.GetCommand(), cmdModuleInfo);
    EXPECT_EQ(std::vector<uint8_t>(reply.Data().begin(), reply.Data().end()),
              std::vector<uint8_t>(entries.begin(), entries.begin() + 12));
    // An id without an entry gets an empty cmdModuleInfo, not an error.
    const TIDPMsg& none = link->SendAndWaitOrRaise(Message(cmdGetModuleInfo, {9, 9}), cmdModuleInfo, 0, true);
    EXPECT_EQ(none.GetCommand(), cmdModuleInfo);
    EXPECT_EQ(none.GetDataLength(), 0);
    link->CloseHandheldApp(false, {});
}

TEST_F(ResponderTest, UnsupportedRequestsAreLoggedAndRefusedWithCode2)
{
    const std::string name = Make({ModuleMessage(mtHVQ, 0), ChannelMessage(MakeChannelId(0, mtHVQ, 0, 1))});
    Open(name);
    // An unsupported request is answered with cmdError and code 2, and its command number is
    // written to the log.
    const TIDPMsg& reply = link->SendAndWaitOrRaise(Request(cmdClearLog, {}), cmdAck, 0, true);
    EXPECT_EQ(reply.GetCommand(), cmdError);
    EXPECT_EQ(reply.GetByte(0), 2);
    EXPECT_NE(LogText().find("-1\t* UnSupported: 26\n"), std::string::npos);
    // The recorded message is kept and refused.
    const uint16_t next = link->NextRecordIndex();
    const TIDPMsg& recorded = link->SendAndWaitOrRaise(Message(1234, {1, 2}), -1, 0, true);
    EXPECT_EQ(recorded.GetCommand(), cmdError);
    EXPECT_EQ(recorded.GetByte(0), 2);
    EXPECT_EQ(link->NextRecordIndex(), next + 1);
    EXPECT_EQ(LogText().find("1234"), std::string::npos);
    // A request nothing answers: no reply, or the link's no-response error.
    link->CloseHandheldApp(false, {});
    // With no database open, SendAndWait returns nullptr and SendAndWaitOrRaise throws ECommError.
    EXPECT_EQ(link->SendAndWait(Message(cmdGetApplInfo, {}), 0, true), nullptr);
    EXPECT_THROW(link->SendAndWaitOrRaise(Message(cmdGetApplInfo, {}), -1, 0, true), ECommError);
}

TEST_F(ResponderTest, StoredValueFromTheSetValueRecord)
{
    const TChannelId counter = MakeChannelId(12, mtHVQ, 0, 1);
    // The set-value record holds 16 zero bytes, the counter's id, then 0x56 0x34 0x12 0x00, which
    // is 0x123456 little-endian.
    std::vector<uint8_t> set(16, 0);
    const auto id = IdBytes(counter);
    set.insert(set.end(), id.begin(), id.end());
    for (uint8_t b : {0x56, 0x34, 0x12, 0x00})
        set.push_back(b);
    const std::string name = Make({ModuleMessage(mtHVQ, 0), ChannelMessage(counter), Message(cmdSetValue, set)});
    Open(name);
    // The get-value request carries 8 zero bytes before the id.
    std::vector<uint8_t> get(8, 0);
    get.insert(get.end(), id.begin(), id.end());
    const TIDPMsg& reply = link->SendAndWaitOrRaise(Message(cmdGetValue, get), -1, 0, true);
    EXPECT_EQ(reply.GetCommand(), cmdMeasValues);
    EXPECT_EQ(reply.GetWord(4), 1);
    EXPECT_EQ(reply.GetLongInt(6), counter);
    // As a master gives it: the whole part at 10, the 24.8 value at 12.
    EXPECT_EQ(reply.GetWord(10), 0x1234);
    EXPECT_EQ(reply.GetInt24(12), 0x123456);
    EXPECT_EQ(reply.GetWord(16), 0);
    std::vector<uint8_t> other(8, 0);
    for (uint8_t b : {9, 9, 9, 9})
        other.push_back(b);
    // An id with no set-value record gets a reply with no data.
    EXPECT_EQ(link->SendAndWaitOrRaise(Message(cmdGetValue, other), -1, 0, true).GetDataLength(), 0);
    link->CloseHandheldApp(false, {});
}

TEST_F(ResponderTest, AdjustablesTakeTheLaterAdjustablesRecord)
{
    // Three channels: withRecord has an adjustables record, while vinOnly and doutOnly (kind 10)
    // have only their channel records.
    const TChannelId withRecord = MakeChannelId(0, mtHVQ, 0, 1);
    const TChannelId vinOnly = MakeChannelId(0, mtHVQ, 0, 2);
    const TChannelId doutOnly = MakeChannelId(10, mtHVQ, 0, 3);
    std::vector<uint8_t> adjustables = IdBytes(withRecord);
    for (uint8_t b : {1, 2, 3, 4, 5, 6})
        adjustables.push_back(b);
    const std::string name = Make({ModuleMessage(mtHVQ, 0), ChannelMessage(withRecord, 0x11223344),
                                   ChannelMessage(vinOnly, 0x01020304), ChannelMessage(doutOnly, 0x05060708),
                                   Message(cmdAdjustables, adjustables)});
    Open(name);
    // withRecord gets its adjustables record back byte for byte. vinOnly's reply ends with bytes
    // 76..79 of its channel record as stored (0x01020304 little-endian). doutOnly's reply is only
    // its id, and an unknown channel gets an empty cmdAdjustables.
    struct Case {
        TChannelId Id;
        std::vector<uint8_t> Data;
    } cases[] = {
        {withRecord, adjustables},
        {vinOnly, {0x02, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01}},
        {doutOnly, IdBytes(doutOnly)},
        {MakeChannelId(0, mtHVQ, 0, 9), {}},
    };
    for (const Case& c : cases) {
        const TIDPMsg& reply = link->SendAndWaitOrRaise(Request(cmdGetAdjustables, IdBytes(c.Id)), -1, 0, true);
        EXPECT_EQ(reply.GetCommand(), cmdAdjustables);
        EXPECT_EQ(std::vector<uint8_t>(reply.Data().begin(), reply.Data().end()), c.Data) << std::hex << c.Id;
    }
    link->CloseHandheldApp(false, {});
}

TEST_F(ResponderTest, LogBlocksOnBothSidesOfProtocol603)
{
    // Each block is filled with a different byte, 0x48, 0x31 or 0x32, so a mixed-up block shows in
    // the comparison.
    const std::vector<uint8_t> header(156, 0x48);
    const std::vector<uint8_t> first(32, 0x31);
    const std::vector<uint8_t> second(16, 0x32);
    struct Block {
        uint16_t Command;
        std::vector<uint8_t> Data;
    };
    struct Case {
        uint8_t Major, Minor;
        bool WithHeader;
        bool Present;
        std::vector<Block> Replies;
    };
    // In 6.03 with a stored header, the header comes first, then each record block, then an empty
    // cmdLogRecords that ends the log. In 6.03 without a stored header, an empty header is sent
    // instead. In 6.02 no header block is sent at all. With the error log flag at 0, only the
    // empty end block comes back.
    const Case cases[] = {
        {6, 3, true, true, {{cmdLogHeader, header}, {cmdLogRecords, first}, {cmdLogRecords, second}, {cmdLogRecords, {}}}},
        // No header from 6.03 on: an empty header, and the first record is not lost.
        {6, 3, false, true, {{cmdLogHeader, {}}, {cmdLogRecords, first}, {cmdLogRecords, second}, {cmdLogRecords, {}}}},
        {6, 2, false, true, {{cmdLogRecords, first}, {cmdLogRecords, second}, {cmdLogRecords, {}}}},
        {6, 3, true, false, {{cmdLogRecords, {}}}},
    };
    for (const Case& c : cases) {
        const std::string name =
            Make({ModuleMessage(mtHVQ, 0), ChannelMessage(MakeChannelId(0, mtHVQ, 0, 1))}, [&](TPdbDatabase& db) {
                auto& h = db.Records[0].Data;
                h[hah::ProtocolMajor] = c.Major;
                h[hah::ProtocolMinor] = c.Minor;
                h[hah::ErrorLogPresent] = c.Present ? 1 : 0;
                h[hah::EventLogPresent] = 0;
                // logAt is the index the first appended log record gets; the two section-end words
                // are set to different values, logAt + 5 and logAt.
                const auto logAt = uint16_t(db.Records.size());
                SetHeaderWord(db, hah::ChannelSectionEnd, uint16_t(logAt + 5));
                SetHeaderWord(db, hah::ChannelSectionEnd2, logAt);
                if (c.WithHeader)
                    AppendRecord(db, MessageRecord(cmdLogHeader, header));
                AppendRecord(db, MessageRecord(cmdLogRecords, first));
                AppendRecord(db, MessageRecord(cmdLogRecords, second));
            });
        Open(name);
        for (size_t i = 0; i < c.Replies.size(); ++i) {
            const TIDPMsg& reply =
                link->SendAndWaitOrRaise(Request(cmdGetLog, {uint8_t(i == 0 ? 0 : 1), 0, 0, 0}), -1, 0, true);
            EXPECT_EQ(reply.GetCommand(), c.Replies[i].Command) << int(c.Minor) << " block " << i;
            EXPECT_EQ(std::vector<uint8_t>(reply.Data().begin(), reply.Data().end()), c.Replies[i].Data)
                << int(c.Minor) << " block " << i;
        }
        link->CloseHandheldApp(false, {});
        ASSERT_EQ(SyncDeleteDB(name.c_str(), 0), 0);
    }
}

TEST_F(ResponderTest, StoredCounterValueTravelsThroughTheTransfers)
{
    TApplInfo appl;
    // One HVQ module and one counter channel whose measured value of 1234 is stored, so the send
    // writes it into the handheld database.
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Haupt";
    auto counter = std::make_unique<TChannel>(ctECNT);
    counter->SetId(MakeChannelId(ctECNT, mtHVQ, 0, 1));
    counter->StoreValue = true;
    counter->MeasuredInt = 1234;
    appl.AddChannel(std::move(counter));
    appl.Description = "Zaehler";

    link->MasterIndex = mtHVQ;
    TCreateDB create = ApplicationCreateRecord();
    link->CreateHandheldApp(create);
    TApplicationSendOptions options;
    options.SendAdjustables = true;
    options.SkipDefaultsImport = true;
    SendApplicationToMaster(*link, appl, progress, options);
    // Closing with true keeps the database; its .pdb file is then loaded, its header is edited,
    // and it is saved again.
    ASSERT_EQ(link->CloseHandheldApp(true, create.Name), 0);
    TPdbDatabase db = LoadPdbFile(handheld.File(std::string(create.Name) + ".pdb"));
    // The receive then reads a database whose MadeByConduit header byte is 0.
    db.Records[0].Data[hah::MadeByConduit] = 0;
    SavePdbFile(handheld.File(std::string(create.Name) + ".pdb"), db);

    Open(create.Name);
    TApplInfo fetched;
    ReceiveApplicationFromMaster(*link, fetched, progress, false, "");
    ASSERT_EQ(fetched.GetChannelCount(), 1u);
    EXPECT_EQ(fetched.GetChannel(0)->MeasuredInt, 1234);
    // The 24.8 form of the stored value: 1234 * 256 = 315904.
    EXPECT_EQ(fetched.GetChannel(0)->MeasuredValue, 1234 * 256);
    // No module information on the handheld: serial number and versions stay 0.
    EXPECT_EQ(fetched.GetModule(0)->SerialNumber, 0u);
    link->CloseHandheldApp(false, {});
}

TEST_F(ResponderTest, ApplicationInfoFlagIsTheDefaultLanguageByte)
{
    // The flag is byte 118 of the 120-byte short info and byte 374 of the 376-byte full info; a
    // 200-byte cmdApplInfo yields flag 0.
    std::vector<uint8_t> shortInfo(120, 0);
    shortInfo[118] = 2;
    std::vector<uint8_t> fullInfo(376, 0);
    fullInfo[374] = 3;
    const struct {
        TIDPMsg Info;
        uint8_t Flag;
    } cases[] = {
        {Message(cmdApplInfoShort, shortInfo), 2},
        {Message(cmdApplInfo, fullInfo), 3},
        {Message(cmdApplInfo, std::vector<uint8_t>(200, 7)), 0},
    };
    for (const auto& c : cases) {
        link->MasterIndex = mtHVQ;
        TCreateDB create = ApplicationCreateRecord();
        link->CreateHandheldApp(create);
        EXPECT_EQ(link->SendAndWaitOrRaise(c.Info, cmdAck, 0, true).GetCommand(), cmdAck);
        EXPECT_EQ(link->Header().Byte(hah::ApplInfoFlag), c.Flag);
        // After the header and the info, the next record and the module section are both at index
        // 2.
        EXPECT_EQ(link->Header().Word(hah::ModuleSectionIndex), 2);
        EXPECT_EQ(link->NextRecordIndex(), 2);
        // Fewer than 3 records: the database goes again.
        link->CloseHandheldApp(true, create.Name);
        // Closing with true still removes a database of only two records, so the name is no longer
        // found.
        EXPECT_EQ(SyncFindDbByName(0, create.Name, nullptr), HhErrNotFound);
    }
}

TEST_F(ResponderTest, OldMasterWithoutCodeFieldIsIdentified)
{
    // An HVB database: protocol 0.00, below the masters that check the code themselves.
    const std::string name = MakeFilledDatabase(
        *link, handheld.Path(), mtHVB,
        {Message(cmdApplInfo, std::vector<uint8_t>(376, 0)), ModuleMessage(mtHVB, 0),
         ChannelMessage(MakeChannelId(0, mtHVB, 0, 1))},
        "old");
    Open(name);
    // Starts at UnknownMasterType, so the expectation can pass only if IdentifyMaster sets mtHVB.
    int masterType = UnknownMasterType;
    link->IdentifyMaster(false, masterType);
    EXPECT_EQ(masterType, mtHVB);
    link->CloseHandheldApp(false, {});
}

TEST_F(ResponderTest, DamagedDatabasesFailAndAreClosed)
{
    // Four records result: the header at 0, the application info at 1, the module at 2 and the
    // channel at 3, which is the count the messages name.
    const std::vector<TIDPMsg> messages = {ModuleMessage(mtHVQ, 0), ChannelMessage(MakeChannelId(0, mtHVQ, 0, 1))};
    const struct {
        std::function<void(TPdbDatabase&)> Damage;
        const char* Message;
    } cases[] = {
        {[](TPdbDatabase& db) { db.Records[0].Data.resize(200); }, "record 0: the header holds 200 bytes instead of 308"},
        {[](TPdbDatabase& db) { db.Records[2].Data.resize(3); }, "record 2: the record is shorter than 4 bytes"},
        {[](TPdbDatabase& db) { db.Records[2].Data[2] = 0x06; }, "record 2: its data length 1576 is above 1495"},
        {[](TPdbDatabase& db) { db.Records[3].Data[3] = 0xFF; }, "record 3: its data length 255 reaches beyond the record"},
        {[](TPdbDatabase& db) { SetHeaderWord(db, hah::ChannelSectionCount, 9); },
         "record 3: the channel section of 9 records lies past the 4 records of the database"},
        {[](TPdbDatabase& db) { db.Records[0].Data[hah::ModuleSectionCount] = 3; },
         "record 2: the module section of 3 records lies past the 4 records of the database"},
        {[](TPdbDatabase& db) { db.Records[3].Data.assign(1600, 0); }, "record 3: the record is longer than 1500 bytes"},
    };
    // Indexes the requests follow.
    const struct {
        std::function<void(TPdbDatabase&)> Damage;
        TIDPMsg Request;
        const char* Message;
    } requests[] = {
        {[](TPdbDatabase& db) {
             db.Records[0].Data[hah::ModuleInfoPresent] = 1;
             SetHeaderWord(db, hah::ModuleInfoIndex, 40);
         },
         Message(cmdGetModuleInfo, {0, 0}), "record 40: the module information lies past the end of the database"},
        {[](TPdbDatabase& db) {
             db.Records[0].Data[hah::ErrorLogPresent] = 1;
             SetHeaderWord(db, hah::ChannelSectionEnd, 30);
             SetHeaderWord(db, hah::ChannelSectionEnd2, 31);
         },
         Request(cmdGetLog, {0, 0, 0, 0}), "record 30: the log begins past the end of the database"},
    };
    for (const auto& r : requests) {
        const std::string name = Make(messages, r.Damage);
        Open(name);
        try {
            link->SendAndWaitOrRaise(r.Request, -1, 0, true);
            // Reaching this line means no exception was thrown, which fails the test.
            ADD_FAILURE() << "nothing raised for " << r.Message;
        } catch (const Exception& e) {
            // The message is "Damaged handheld database ", then the name, ", ", then the
            // record-specific text.
            EXPECT_EQ(e.what(), "Damaged handheld database " + name + ", " + r.Message);
        }
        link->CloseHandheldApp(false, {});
        ASSERT_EQ(SyncDeleteDB(name.c_str(), 0), 0) << r.Message;
    }

    for (const auto& c : cases) {
        const std::string name = Make(messages, c.Damage);
        try {
            // This damage is found while opening, so OpenHandheldApp itself throws.
            const int32_t opened = link->OpenHandheldApp(EntryNamed(name));
            ADD_FAILURE() << "nothing raised for " << c.Message << ": " << opened;
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), "Damaged handheld database " + name + ", " + c.Message);
        }
        // After the failed open no database stays open, which is why the delete below succeeds.
        EXPECT_FALSE(link->DatabaseOpen());
        // Closed: it opens again and can be deleted.
        ASSERT_EQ(SyncDeleteDB(name.c_str(), 0), 0) << c.Message;
    }
}
