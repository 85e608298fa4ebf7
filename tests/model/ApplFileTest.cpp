/*
 * Tests saving and loading the application file: round trips of filled applications with
 * byte-identical resaves, rejection of corrupt, truncated, too new and too old data, the backup
 * and failure behaviour of SaveToFile, the code check on load, and the reading of older format
 * versions. ApplFileTest gives each test its own temporary folder and scripted user and code
 * entry. BlockHead, ChannelHead, ChannelTail and EmptyList write raw blocks into a BlockBuilder,
 * and FinishCurrent closes a block for the given format. Failed loads are expected to leave the
 * TApplInfo empty.
 */
#include "model/AppCodeList.h"
#include "model/AppCodeTable.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelPins.h"
#include "model/CodeTransform.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/MappedFile.h"
#include "model/Module.h"
#include "model/Version.h"
#include "platform/protect/StartupKey.h"

#include "ApplTestData.h"
#include "BlockBuilder.h"
#include "CodeTablesTest.h"
#include "FailureText.h"
#include "ScriptedAppCodeEntry.h"
#include "ScriptedUserInteraction.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vexa;
using appltest::BlockBuilder;
using appltest::ReadAllBytes;
using appltest::WriteAllBytes;

namespace {

class ApplFileTest : public appltest::CodeTablesTest {
protected:
    // Saves into the test's temporary folder and returns the path, so a test can reload or inspect
    // the same file.
    std::string Saved(TApplInfo& appl, const std::string& name = "app.idt")
    {
        const std::string path = dir.File(name);
        appl.SaveToFile(path);
        return path;
    }

    TempDir dir;
    ScriptedUserInteraction user;
    ScriptedAppCodeEntry codes;
};

// The start of a block of the current generation with one HVB module (a type
// without a block of its own), up to and including the channel count.
BlockBuilder BlockHead(unsigned format, int32_t channels, uint8_t language1 = 0)
{
    BlockBuilder b;
    // Format 315 becomes the bytes 3 and 15 at offsets 16 and 17, the same offsets other tests
    // patch.
    b.Zeros(16).Byte(static_cast<uint8_t>(format / 100)).Byte(static_cast<uint8_t>(format % 100));
    b.Byte(5).Byte(0).U32(9);
    b.Text("Hand made").Byte(1).Byte(0).Text("").Text("id").Text("label").F64(45000.5);
    b.I32(1).Byte(mtHVB).I32(0).U32(0).Zeros(4).Text("").Text("");
    // language1 is a parameter so a test can write a language the reader must reject.
    b.Byte(language1).Byte(1).Byte(0);
    // The channel count is signed, so tests can write -1 or 0x7FFFFFFF.
    b.I32(channels);
    return b;
}

BlockBuilder& ChannelHead(BlockBuilder& b, uint8_t kind, uint8_t number = 0)
{
    // Kind, module type HVB, module number 0, channel number and both names.
    return b.Byte(kind).Byte(mtHVB).Byte(0).Byte(number).Text("N1").Text("N2");
}

BlockBuilder& ChannelTail(BlockBuilder& b)
{
    return b.I32(0).F32(0).F32(0).Byte(0);
}

// Writes the combine byte only when asked, then an object count of 0.
BlockBuilder& EmptyList(BlockBuilder& b, bool combine = true)
{
    if (combine)
        b.Byte(1);
    return b.I32(0);
}

} // namespace

TEST_F(ApplFileTest, SaveAndLoadKeepEveryKindAndModuleType)
{
    TApplInfo original;
    appltest::FillApplication(original, 1);
    const std::string path = Saved(original);
    EXPECT_TRUE(original.Saved);
    EXPECT_FALSE(original.Sent); // sending is another matter

    TApplInfo loaded;
    // The channels compared below all belong to loaded.
    loaded.LoadFromFile(path, true);
    EXPECT_TRUE(loaded.Saved);
    EXPECT_TRUE(loaded.Sent);
    EXPECT_EQ(loaded.FileFormatVersion.GetText(), "3.15");
    EXPECT_EQ(loaded.CreatorText,
              "VEXAdevelop version " + ProgramVersion.GetText() + " build " + std::to_string(ProgramBuild));
    EXPECT_EQ(loaded.Description, original.Description);
    EXPECT_EQ(loaded.Comment, original.Comment);
    EXPECT_EQ(loaded.Version, original.Version);
    EXPECT_EQ(loaded.LatestChangeKeyId, original.LatestChangeKeyId);
    EXPECT_EQ(loaded.LatestChangeKeyLabel, original.LatestChangeKeyLabel);
    EXPECT_EQ(loaded.LatestChangeDate, original.LatestChangeDate);
    EXPECT_EQ(loaded.Language1, 1);
    EXPECT_EQ(loaded.Language2, 3);
    EXPECT_EQ(loaded.DefaultLanguage, 1);
    EXPECT_TRUE(loaded.AllowFunctionTab);

    ASSERT_EQ(loaded.GetModuleCount(), ModuleTypeCount);
    for (size_t i = 0; i < ModuleTypeCount; ++i) {
        // Compared without their owners.
        TModule a(-1), b(-1);
        // Assign copies into owner-less modules, so differing owners do not affect the equality.
        a.Assign(*original.Modules()[i]);
        b.Assign(*loaded.Modules()[i]);
        EXPECT_EQ(a, b) << "module " << i;
    }

    ASSERT_EQ(loaded.GetChannelCount(), original.GetChannelCount());
    for (size_t i = 0; i < loaded.GetChannelCount(); ++i) {
        const TChannel& a = *original.Channels()[i];
        const TChannel& b = *loaded.Channels()[i];
        EXPECT_EQ(a.GetId(), b.GetId());
        EXPECT_EQ(a.Name1, b.Name1);
        EXPECT_EQ(a.Name2, b.Name2);
        EXPECT_EQ(a.MeasuredValue, b.MeasuredValue);
        EXPECT_EQ(a.GraphMin, b.GraphMin);
        EXPECT_EQ(a.GraphMax, b.GraphMax);
        EXPECT_EQ(a.Selected, b.Selected);
        EXPECT_EQ(b.ApplInfo, &loaded);
    }
    // Every field the records carry came back: the same application writes the same bytes.
    const std::string again = Saved(loaded, "again.idt");
    // A byte-for-byte equal resave shows that no field was dropped or changed by the round trip.
    EXPECT_EQ(ReadAllBytes(again), ReadAllBytes(path));
    // The selected channels are measured again.
    size_t selected = 0;
    for (const auto& c : loaded.Channels())
        selected += c->Selected ? 1 : 0;
    // Loading puts every selected channel back into MeasuredChannels.
    EXPECT_EQ(loaded.MeasuredChannels().size(), selected);
}

TEST_F(ApplFileTest, KindFieldsSurviveTheRecord)
{
    TApplInfo original;
    appltest::FillApplication(original, 7, 1);
    TApplInfo loaded;
    loaded.LoadFromFile(Saved(original), false);
    auto find = [](const TApplInfo& appl, uint8_t kind) {
        for (const auto& c : appl.Channels())
            if (c->Kind == kind)
                return c.get();
        return static_cast<TChannel*>(nullptr);
    };
    const TChannel& vinA = *find(original, ctVIN);
    const TChannel& vinB = *find(loaded, ctVIN);
    EXPECT_EQ(vinB.Unit1, vinA.Unit1);
    EXPECT_EQ(vinB.Min, vinA.Min);
    EXPECT_EQ(vinB.AdjMax, vinA.AdjMax);
    EXPECT_EQ(vinB.AlarmHigh, vinA.AlarmHigh);
    EXPECT_EQ(vinB.Filter, vinA.Filter);
    EXPECT_EQ(vinB.Adjustable[0], vinA.Adjustable[0]);

    const TChannel& coutA = *find(original, ctCOUT);
    const TChannel& coutB = *find(loaded, ctCOUT);
    // CurrentTable entries 80 to 83 are left out. Entry 81 is expected to load as 0.
    for (size_t i = 0; i < 80; ++i)
        EXPECT_EQ(coutB.CurrentTable[i], coutA.CurrentTable[i]) << i;
    for (size_t i = 84; i < 96; ++i)
        EXPECT_EQ(coutB.CurrentTable[i], coutA.CurrentTable[i]) << i;
    EXPECT_EQ(coutB.CurrentTable[81], 0); // slope damping has no place in the record
    EXPECT_EQ(coutB.Adjustable, coutA.Adjustable);
    EXPECT_EQ(coutB.BwlWindow, coutA.BwlWindow);
    // A MultiState channel carries object lists for 8 states, any other channel for 1.
    const int states = coutA.MultiState ? 8 : 1;
    for (int s = 0; s < states; ++s)
        for (int type : {0, 1, 2, 3, 6}) {
            const auto& la = coutA.ObjectLists[s][type];
            const auto& lb = coutB.ObjectLists[s][type];
            EXPECT_EQ(lb.Combine, la.Combine);
            ASSERT_EQ(lb.Objects.size(), la.Objects.size());
            for (size_t o = 0; o < la.Objects.size(); ++o)
                EXPECT_TRUE(lb.Objects[o]->IsEqual(*la.Objects[o]));
        }

    const TChannel& sscA = *find(original, ctSSC);
    const TChannel& sscB = *find(loaded, ctSSC);
    EXPECT_EQ(sscB.StateNames, sscA.StateNames);
    const TChannel& cmsgA = *find(original, ctCMSG);
    const TChannel& cmsgB = *find(loaded, ctCMSG);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(cmsgB.Texts[i], cmsgA.Texts[i]);
    const TChannel& smsA = *find(original, ctSMSIN);
    const TChannel& smsB = *find(loaded, ctSMSIN);
    EXPECT_EQ(smsB.AdjValue, smsA.AdjValue);
    EXPECT_EQ(smsB.Texts[5], smsA.Texts[5]);
}

TEST_F(ApplFileTest, J1939SourceAddressFollowsTheModule)
{
    TApplInfo appl;
    TModule* gjf2 = appl.AddModule(MakeModuleId(mtGJF2, 0));
    gjf2->SenderAddress = 0x30;
    auto jgas = std::make_unique<TChannel>(ctJGAS);
    jgas->ModuleType = mtGJF2;
    jgas->SetJ1939SourceAddress(0x11);
    TChannel* channel = appl.AddChannel(std::move(jgas));
    const std::string path = Saved(appl);
    // Saving replaces the channel's 0x11 with the module's SenderAddress 0x30, and the loaded file
    // keeps 0x30.
    EXPECT_EQ(channel->GetJ1939SourceAddress(), 0x30);

    TApplInfo loaded;
    loaded.LoadFromFile(path, false);
    EXPECT_EQ(loaded.GetChannel(0)->GetJ1939SourceAddress(), 0x30);
    EXPECT_EQ(loaded.GetModule(0)->SenderAddress, 0x30);
}

TEST_F(ApplFileTest, FlippedByteIsCorruptButTheComplementIsNotTested)
{
    TApplInfo appl;
    appltest::FillApplication(appl, 2, 1);
    appl.Description = "Description";
    const std::string path = Saved(appl);
    std::vector<uint8_t> bytes = ReadAllBytes(path);

    std::vector<uint8_t> flipped = bytes;
    // One flipped bit makes the check fail. The failed load leaves the application empty.
    flipped[24] ^= 0x01; // first character of the description
    WriteAllBytes(path, flipped);
    TApplInfo loaded;
    EXPECT_EQ(FailureText<EStreamReadError>([&] { loaded.LoadFromFile(path, true); }),
              "This file is corrupt. File name: \"" + path + "\"");
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_EQ(loaded.Description, "");

    std::vector<uint8_t> complement = bytes;
    // Flipping every bit of a byte near the end still loads, so that part of the trailer is not
    // checked.
    complement[complement.size() - 2] ^= 0xFF;
    WriteAllBytes(path, complement);
    loaded.LoadFromFile(path, true);
    EXPECT_EQ(loaded.Description, "Description");
}

TEST_F(ApplFileTest, NewerAndOlderFormatsAreRefusedWithTheirTexts)
{
    TApplInfo appl;
    const std::string path = Saved(appl);
    std::vector<uint8_t> bytes = ReadAllBytes(path);
    // Offsets 16 and 17 give format 3.16. The creator version and build shown in the message come
    // from offsets 18 to 23.
    bytes[17] = 16;
    bytes[18] = 6;
    bytes[19] = 1;
    bytes[20] = 42;
    bytes[21] = bytes[22] = bytes[23] = 0;
    WriteAllBytes(path, bytes);
    TApplInfo loaded;
    EXPECT_EQ(FailureText<EVersionError>([&] { loaded.LoadFromFile(path, true); }),
              "\"" + path + "\" is created with VEXAdevelop version 6.01 build 42. Please update your version of "
                  + ApplicationTitle() + ".");

    // Format 1.14 is refused as too old, and the application stays empty.
    bytes[16] = 1;
    bytes[17] = 14;
    WriteAllBytes(path, bytes);
    EXPECT_EQ(FailureText<EVersionError>([&] { loaded.LoadFromFile(path, true); }),
              "\"" + path + "\" is too old and cannot be opened with this version of " + ApplicationTitle() + ".");
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(ApplFileTest, TruncatedFilesFailCleanlyAndLeaveTheApplicationEmpty)
{
    TApplInfo appl;
    appltest::FillApplication(appl, 3, 1);
    const std::vector<uint8_t> bytes = ReadAllBytes(Saved(appl));
    TApplInfo loaded;
    size_t tried = 0;
    // Every prefix up to 200 bytes, then every 97th length, must throw and leave the application
    // empty. The count check makes sure enough prefixes were tried.
    for (size_t size = 0; size < bytes.size(); size += (size < 200 ? 1 : 97), ++tried) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(loaded.LoadFromBytes(part, "cut.idt", false), Exception) << size;
        EXPECT_TRUE(loaded.IsEmpty()) << size;
        EXPECT_TRUE(loaded.MeasuredChannels().empty());
    }
    EXPECT_GT(tried, 250u);
    // The whole byte vector loads into the same object after all the failures.
    loaded.LoadFromBytes(std::span<const uint8_t>(bytes.data(), bytes.size()), "whole.idt", false);
    EXPECT_FALSE(loaded.IsEmpty());
}

TEST_F(ApplFileTest, SaveKeepsThePreviousVersionAsBackup)
{
    TApplInfo appl;
    appl.SetDescription("one");
    const std::string path = Saved(appl);
    const std::vector<uint8_t> first = ReadAllBytes(path);
    appl.SetDescription("two");
    Saved(appl);
    const std::vector<uint8_t> second = ReadAllBytes(path);
    // The backup "app.id%" always holds the file as it was before the latest save.
    EXPECT_EQ(ReadAllBytes(dir.File("app.id%")), first);
    appl.SetDescription("three");
    Saved(appl);
    EXPECT_EQ(ReadAllBytes(dir.File("app.id%")), second);
    TApplInfo loaded;
    loaded.LoadFromFile(path, false);
    EXPECT_EQ(loaded.Description, "three");
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(dir.Entries().size(), 2u);
}

TEST_F(ApplFileTest, FailedSaveLeavesTheOldFile)
{
    TApplInfo appl;
    appltest::FillApplication(appl, 4);
    appl.Description = "old";
    const std::string path = Saved(appl);
    const std::vector<uint8_t> old = ReadAllBytes(path);

    // The disk is full after a few kilobytes: the write fails half-way.
    appl.SetDescription("new");
    // With RLIMIT_FSIZE at 4096 bytes, a write past that size fails. Ignoring SIGXFSZ turns the
    // signal, whose default action ends the process, into a write error. Both settings are
    // restored before the checks.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(appl.SaveToFile(path), EWriteError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(appl.Saved);
    // The failed save leaves the old file, and no temporary file, in place.
    EXPECT_EQ(ReadAllBytes(path), old);
    EXPECT_EQ(dir.Entries().size(), 1u) << "a temporary file was left behind";

    // A read-only file is refused before anything is written.
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(FailureText<EFileError>([&] { appl.SaveToFile(path); }),
              "Cannot save file \"" + path + "\". File is read-only.");
    EXPECT_EQ(ReadAllBytes(path), old);
    ::chmod(path.c_str(), 0644);

    // A folder without write permission stops the save with EFileError. This is skipped for root,
    // who is not bound by those permission bits.
    if (::geteuid() != 0) {
        ::chmod(dir.Path().c_str(), 0555);
        EXPECT_THROW(appl.SaveToFile(path), EFileError);
        ::chmod(dir.Path().c_str(), 0755);
        EXPECT_EQ(ReadAllBytes(path), old);
    }
}

TEST_F(ApplFileTest, OnlyASaveOfTheDocumentMarksItSaved)
{
    TApplInfo appl;
    appl.SetDescription("changed");
    {
        TFileWriter log(dir.File("log.ide"));
        FileWriteInteger(log, 0);
        // The block is written behind a 4-byte integer into a log file, not as the document.
        appl.WriteToFile(log, dir.File("log.ide"));
        log.Commit();
    }
    EXPECT_FALSE(appl.Saved);
    // The block inside the log reads back.
    const std::vector<uint8_t> bytes = ReadAllBytes(dir.File("log.ide"));
    // Reading starts at offset 4, past the integer. The final position shows that the block ends
    // exactly at the end of the file.
    TBufReader data(bytes.data(), bytes.size(), 4);
    TApplInfo loaded;
    loaded.ReadFromBuffer(data, false, "log.ide");
    EXPECT_EQ(loaded.Description, "changed");
    EXPECT_EQ(data.Pos(), bytes.size());

    Saved(appl);
    EXPECT_TRUE(appl.Saved);
}

TEST_F(ApplFileTest, LatestChangeIsTheSaversOnlyAfterAChange)
{
    TApplInfo appl;
    appl.LatestChangeKeyId = "someone";
    appl.LatestChangeKeyLabel = "Someone Else";
    appl.LatestChangeDate = 40000.25;
    appl.Saved = true;
    const std::string path = Saved(appl);
    TApplInfo loaded;
    loaded.LoadFromFile(path, false);
    // Saving an unchanged copy keeps the earlier author's key and date.
    Saved(loaded, "copy.idt");
    TApplInfo copy;
    copy.LoadFromFile(dir.File("copy.idt"), false);
    EXPECT_EQ(copy.LatestChangeKeyId, "someone");
    EXPECT_EQ(copy.LatestChangeKeyLabel, "Someone Else");
    EXPECT_EQ(copy.LatestChangeDate, 40000.25);

    const TDateTime before = Now();
    copy.SetComment("edited");
    Saved(copy, "copy.idt");
    // After a change, the save stamps the startup key and the current time.
    EXPECT_EQ(copy.LatestChangeKeyId, StartupKeyId());
    EXPECT_EQ(copy.LatestChangeKeyLabel, StartupKeyLabel());
    EXPECT_GE(copy.LatestChangeDate, before);
}

TEST_F(ApplFileTest, FlagsByteAndTheEndOfTheBlock)
{
    TApplInfo appl;
    appl.AllowFunctionTab = false;
    appl.DefaultLanguage = 1;
    appl.Saved = true; // keep the empty identity: fixed offsets
    const std::vector<uint8_t> bytes = ReadAllBytes(Saved(appl));
    // 24 header bytes, three empty texts and the version, two empty identity
    // texts, the date, the module count, two languages, the flags.
    ASSERT_EQ(bytes.size(), 57u);
    EXPECT_EQ(bytes[44], 0x11);
    // 3.15: CRC and complement (8 bytes) behind the channel count.
    TApplInfo loaded;
    loaded.LoadFromBytes(bytes, "a.idt", false);
    EXPECT_FALSE(loaded.AllowFunctionTab);
    EXPECT_EQ(loaded.DefaultLanguage, 1);

    // A 3.13 file ends right after its CRC.
    BlockBuilder b;
    b.Raw(bytes.data(), 49);
    b.Bytes[17] = 13;
    // The first 49 bytes are rewritten as format 3.13. The 4-byte CRC makes 53 bytes, where 3.15
    // adds 8 to the same 49 for 57.
    const std::vector<uint8_t> old = b.FinishCurrent(313);
    ASSERT_EQ(old.size(), 53u);
    loaded.LoadFromBytes(old, "a.idt", false);
    EXPECT_EQ(loaded.FileFormatVersion.GetText(), "3.13");
}

TEST_F(ApplFileTest, ApplicationCodeCheck)
{
    TApplInfo appl;
    appl.CodeTransform = MakeCodeTransform("SECRET");
    appl.SetDescription("coded");
    const std::string path = Saved(appl);

    TApplInfo loaded;
    loaded.LoadFromFile(path, false); // not asked without the check
    EXPECT_TRUE(codes.askedForTransforms.empty());

    AppCodeTable.AddCodeToTable(MakeCodeTransform("SECRET"));
    loaded.LoadFromFile(path, true); // known code
    EXPECT_TRUE(codes.askedForTransforms.empty());
    EXPECT_EQ(loaded.Description, "coded");

    // Clearing the table makes the code unknown again, so the scripted entry is asked.
    AppCodeTable = TAppCodeTable();
    codes.answers = {{mrOk, ""}};
    loaded.LoadFromFile(path, true); // unknown, the user types it
    ASSERT_EQ(codes.askedForTransforms.size(), 1u);
    EXPECT_EQ(codes.askedForTransforms[0], MakeCodeTransform("SECRET"));
    EXPECT_EQ(loaded.Description, "coded");

    codes.answers = {{mrCancel, ""}};
    // Cancelling the question refuses the file and empties an application that had loaded before.
    EXPECT_EQ(FailureText<EIdError>([&] { loaded.LoadFromFile(path, true); }),
              "You do not have permission to open file \"" + path + "\". Wrong application code.");
    EXPECT_TRUE(loaded.IsEmpty());
    EXPECT_EQ(loaded.Description, "");
}

TEST_F(ApplFileTest, CompactRecordGatesOfOlderFormats)
{
    // IAC of 3.02: no MultiState, no state channel, lists of state 0 only.
    {
        BlockBuilder b = BlockHead(302, 1);
        ChannelHead(b, ctIAC);
        for (int i = 0; i < 5; ++i)
            b.Byte(0).I32(0); // the four slopes and the BWL window
        for (int i = 0; i < 5; ++i)
            EmptyList(b);
        ChannelTail(b);
        TApplInfo appl;
        appl.LoadFromBytes(b.FinishCurrent(302), "iac.idt", false);
        ASSERT_EQ(appl.GetChannelCount(), 1u);
        EXPECT_FALSE(appl.GetChannel(0)->MultiState);
        EXPECT_EQ(appl.GetChannel(0)->ChannelRef2, -1);
    }
    // ECNT of 3.01: lists increasing, decreasing (6), resetting (5).
    for (unsigned format : {301u, 302u}) {
        BlockBuilder b = BlockHead(format, 1);
        ChannelHead(b, ctECNT).Byte(1);          // StoreValue, no allow-reset byte before 3.09
        EmptyList(b);                              // 4
        b.Byte(0).I32(1).Byte(1).Byte(2).Byte(3).I32(7).Byte(0).I32(0).Byte(0).I32(0).Byte(0); // one object
        EmptyList(b);
        ChannelTail(b);
        TApplInfo appl;
        appl.LoadFromBytes(b.FinishCurrent(format), "ecnt.idt", false);
        const TChannel& c = *appl.GetChannel(0);
        EXPECT_TRUE(c.StoreValue);
        // A 3.01 file stores this list in the oltLocking slot, a 3.02 file in the oltBlocking
        // slot.
        EXPECT_EQ(c.ObjectLists[0][format < 302 ? oltLocking : oltBlocking].Objects.size(), 1u) << format;
    }
    // JAIN of 3.12: no standard-formatting byte, the kind's default stays.
    {
        BlockBuilder b = BlockHead(312, 1);
        ChannelHead(b, ctJAIN).Text("rpm").Text("U/min").U32(0x18FEF100).U32(100).U32(190);
        b.U32(24).U32(16).U32(0).U32(64255).I32(0).I32(2048000).I32(0).Byte(0).I32(0).Byte(0).I32(0);
        b.Byte(0).I32(0).I16(3);
        ChannelTail(b);
        TApplInfo appl;
        appl.LoadFromBytes(b.FinishCurrent(312), "jain.idt", false);
        const TChannel& c = *appl.GetChannel(0);
        // No standard-formatting byte is written, so the value stays the kind's default.
        EXPECT_TRUE(c.J1939StdFormat);
        EXPECT_EQ(c.Spn, 190u);
        EXPECT_EQ(c.Filter, 3);
        EXPECT_EQ(c.Unit2, "U/min");
    }
    // SMSIN of 3.07: the adjustable value becomes the factory default.
    {
        BlockBuilder b = BlockHead(307, 1);
        ChannelHead(b, ctSMSIN).Text("").Text("").Byte(1);
        for (int i = 0; i < 6; ++i)
            b.Text("+49");
        b.I32(1234).I32(0).I32(25600);
        ChannelTail(b);
        TApplInfo appl;
        appl.LoadFromBytes(b.FinishCurrent(307), "sms.idt", false);
        EXPECT_EQ(appl.GetChannel(0)->AdjValue, 1234);
        // A 3.07 file yields the same value for AdjValue and SimValue.
        EXPECT_EQ(appl.GetChannel(0)->SimValue, 1234);
    }
}

TEST_F(ApplFileTest, DamagedValuesAreCorruptFiles)
{
    const std::string corrupt = "This file is corrupt. File name: \"bad.idt\"";
    TApplInfo appl;
    auto load = [&](std::vector<uint8_t> bytes) {
        return FailureText<EStreamReadError>([&] { appl.LoadFromBytes(bytes, "bad.idt", false); });
    };
    {
        BlockBuilder b = BlockHead(315, 1);
        // Kind 39 is rejected as corrupt.
        ChannelHead(b, 39);
        ChannelTail(b);
        EXPECT_EQ(load(b.FinishCurrent(315)), corrupt);
    }
    EXPECT_EQ(load(BlockHead(315, -1).FinishCurrent(315)), corrupt);
    EXPECT_EQ(load(BlockHead(315, 0x7FFFFFFF).FinishCurrent(315)), corrupt);
    // A count of -1, a count of 0x7FFFFFFF and language 10 are each corrupt.
    EXPECT_EQ(load(BlockHead(315, 0, 10).FinishCurrent(315)), corrupt);
    {
        BlockBuilder b = BlockHead(315, 1);
        b.Byte(ctVIN).Byte(mtHVB).Byte(4).Byte(0).Text("").Text(""); // module number beyond the lookup
        ChannelTail(b);
        EXPECT_EQ(load(b.FinishCurrent(315)), corrupt);
    }
    {
        BlockBuilder b = BlockHead(315, 1);
        ChannelHead(b, ctMDGN).Text("").Text("");
        ChannelTail(b);
        std::vector<uint8_t> bytes = b.FinishCurrent(315);
        // The module count (behind the header, the texts, the version and the date) says -1.
        const size_t moduleCountAt = 24 + 10 + 2 + 1 + 3 + 6 + 8;
        std::fill_n(bytes.begin() + moduleCountAt, 4, 0xFF);
        EXPECT_EQ(load(bytes), corrupt);
    }
    // All the failed loads above leave the application empty.
    EXPECT_TRUE(appl.IsEmpty());

    // A channel without its module, and a channel twice.
    {
        BlockBuilder b = BlockHead(315, 1);
        // No GJA module exists in the block, so the channel has no module and the error names its
        // location.
        b.Byte(ctVIN).Byte(mtGJA).Byte(1).Byte(0).Text("").Text("");
        ChannelTail(b);
        EXPECT_EQ(FailureText<EReadError>([&] { appl.LoadFromBytes(b.FinishCurrent(315), "bad.idt", false); }),
                  "Channel \"" + GetChannelLocationText(ctVIN, mtGJA, 1, 0)
                      + "\" does not have a valid module. Application file is corrupt.");
    }
    {
        BlockBuilder b = BlockHead(315, 2);
        for (int i = 0; i < 2; ++i) {
            // The same kind, module and number twice is reported as a duplicated channel.
            ChannelHead(b, ctMDGN, 1).Text("").Text("");
            ChannelTail(b);
        }
        EXPECT_EQ(FailureText<EReadError>([&] { appl.LoadFromBytes(b.FinishCurrent(315), "bad.idt", false); }),
                  "Channel \"" + GetChannelLocationText(ctMDGN, mtHVB, 0, 1)
                      + "\" is duplicated. Application file is corrupt.");
    }
    EXPECT_TRUE(appl.IsEmpty());
}
