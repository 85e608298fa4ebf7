/*
 * Tests TLogRecord, one log entry: the texts it derives from status and id, and its binary form.
 * The current form is written with WriteToFile through TFileWriter and read back with
 * ReadFromBuffer from a TBufReader. Older forms are read with ReadFixed from a TSeqReader, and
 * their layout depends on the global ReadFormatVersion. Tests that set this version rely on the
 * fixture to restore it.
 */
#include "model/ApplInfo.h"
#include "model/BufReader.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/LogRecord.h"
#include "model/ModuleTypes.h"
#include "model/SeqReader.h"
#include "model/StatusTexts.h"
#include "model/Version.h"
#include "LogBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

class LogRecordTest : public ::testing::Test {
protected:
    // Resets the shared format version after every test, so a test that reads an old layout does
    // not affect the next one.
    void TearDown() override { ReadFormatVersion = TVersion(1, 0); }
};

TEST_F(LogRecordTest, ModuleEntriesAreRecognisedByTheirMarkerBytes)
{
    // Constructor arguments are kind, status, value, integer value, id and time, as the written
    // layout below shows. An id with 0xFF in both its top and low bytes is a module entry whose
    // module id is the middle 16 bits, 0x0105; changing the low byte to 0xFE makes it a channel
    // entry.
    const TLogRecord module(0, 3, 0, 0, 0xFF0105FFu, 45000.5);
    EXPECT_TRUE(module.IsModuleEntry());
    EXPECT_EQ(module.GetModuleId(), 0x0105);
    // Without application info, the name falls back to an undefined text and the location to -.
    EXPECT_EQ(module.Name, "Module undefined");
    EXPECT_EQ(module.Location, "-");

    const TLogRecord channel(0, 3, 0, 0, 0xFF0105FEu, 45000.5);
    EXPECT_FALSE(channel.IsModuleEntry());
    EXPECT_EQ(channel.Name, "Channel undefined");
    EXPECT_EQ(channel.Location, "-");
    EXPECT_EQ(channel.ValueText, "");
}

TEST_F(LogRecordTest, StatusTextsComeFromTheStatusTable)
{
    // The status text equals StatusCodeText for the same code, for codes from 0 to 255.
    for (uint32_t status : {0u, 3u, 16u, 200u, 255u}) {
        const TLogRecord record(1, status, 512, 7, 0x01020304u, 45000.0);
        EXPECT_EQ(record.StatusText, StatusCodeText(static_cast<int>(status))) << status;
    }
}

TEST_F(LogRecordTest, ClearedStatusShowsLogClearedAsItsValue)
{
    // Status 16 replaces the value text with Log cleared, for channel and module entries alike.
    const TLogRecord channel(1, 16, 12345, 99, 0x00020001u, 45000.0);
    EXPECT_EQ(channel.ValueText, "Log cleared");
    const TLogRecord module(1, 16, 0, 0, 0xFF0000FFu, 45000.0);
    EXPECT_EQ(module.ValueText, "Log cleared");
}

// The stored text keeps the point (the text files carry it); the screen asks
// for the user's separator.
TEST_F(LogRecordTest, TheValueTextWithTheUsersSeparator)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtGJA, 0));
    auto made = std::make_unique<TChannel>(ctVIN);
    made->SetId(MakeChannelId(ctVIN, mtGJA, 0, 1));
    const auto id = static_cast<uint32_t>(appl.AddChannel(std::move(made))->GetId());
    // For this channel a stored value of 640 is shown as 2.50 with a point; GetValueText puts the
    // given separator in its place.
    const TLogRecord record(LogKindEvent, 64, 640, 0, id, 45000.0, &appl);
    EXPECT_EQ(record.ValueText, "2.50");
    EXPECT_EQ(record.GetValueText(&appl, ","), "2,50");
    // The cleared text, and the empty value text of a module entry, are not affected by the
    // separator.
    const TLogRecord cleared(LogKindEvent, LogClearedStatus, 640, 0, id, 45000.0, &appl);
    EXPECT_EQ(cleared.GetValueText(&appl, ","), "Log cleared");
    const TLogRecord module(LogKindEvent, 64, 640, 0, 0xFF0000FFu, 45000.0, &appl);
    EXPECT_EQ(module.GetValueText(&appl, ","), "");
}

TEST_F(LogRecordTest, CurrentRecordHasItsFixedLayoutAndReadsBack)
{
    TempDir dir;
    const std::string path = dir.File("records.bin");
    const TLogRecord first(1, 200, -1280, 0x1234, 0x05040302u, 45123.25);
    const TLogRecord second(7, 16, 0, -1, 0xFF0203FFu, 1.5);
    {
        TFileWriter writer(path);
        first.WriteToFile(writer);
        second.WriteToFile(writer);
        writer.Commit();
    }
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // The file holds two records of LogRecordSize bytes each and nothing else. The expected bytes
    // give 1 + 8 + 4 + 4 + 4 + 4 = 25: kind, time, id, integer value, value and status.
    ASSERT_EQ(bytes.size(), 2 * LogRecordSize);
    const std::vector<uint8_t> expected =
        LogBytes().Byte(1).Double(45123.25).U32(0x05040302u).I32(0x1234).I32(-1280).U32(200).Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + LogRecordSize), expected);

    TBufReader reader(bytes);
    // Both records are read back in order from one reader, and each must match the written record
    // in its fields and derived texts.
    for (const TLogRecord* written : {&first, &second}) {
        TLogRecord read;
        read.ReadFromBuffer(reader);
        EXPECT_EQ(read.Kind, written->Kind);
        EXPECT_EQ(read.Time, written->Time);
        EXPECT_EQ(read.Id, written->Id);
        EXPECT_EQ(read.IntValue, written->IntValue);
        EXPECT_EQ(read.Value, written->Value);
        EXPECT_EQ(read.Status, written->Status);
        EXPECT_EQ(read.Name, written->Name);
        EXPECT_EQ(read.StatusText, written->StatusText);
        EXPECT_EQ(read.ValueText, written->ValueText);
    }
    // All 50 bytes were consumed.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST_F(LogRecordTest, OldRecordsHaveKindAndValuesFromFormat214On)
{
    struct Case {
        TVersion format;
        std::vector<uint8_t> bytes;
        uint8_t kind;
        int32_t intValue;
        int32_t value;
    };
    // Before format 2.14 a record is only time, id and status, 16 bytes, and kind and both values
    // read as 0. From 2.14 on it has the current 25-byte layout.
    const std::vector<Case> cases = {
        {TVersion(2, 13), LogBytes().Double(40000.75).U32(0x00010203u).U32(5).Bytes(), 0, 0, 0},
        {TVersion(2, 14), LogBytes().Byte(1).Double(40000.75).U32(0x00010203u).I32(9).I32(-256).U32(5).Bytes(), 1, 9,
         -256},
    };
    for (const Case& c : cases) {
        ReadFormatVersion = c.format;
        TSeqReader reader(c.bytes);
        TLogRecord record;
        // Non-zero starting values show that ReadFixed sets kind and value to 0 for the old format
        // rather than leaving them as they were.
        record.Kind = 9;
        record.Value = 77;
        record.ReadFixed(reader);
        EXPECT_EQ(record.Kind, c.kind) << c.format.GetText();
        EXPECT_EQ(record.Time, 40000.75);
        EXPECT_EQ(record.Id, 0x00010203u);
        EXPECT_EQ(record.IntValue, c.intValue);
        EXPECT_EQ(record.Value, c.value);
        EXPECT_EQ(record.Status, 5u);
        EXPECT_EQ(record.StatusText, StatusCodeText(5));
        // The reader has taken exactly one record's bytes.
        EXPECT_EQ(reader.Position(), c.bytes.size());
    }
}

TEST_F(LogRecordTest, ShortOldRecordIsAReadError)
{
    ReadFormatVersion = TVersion(2, 14);
    // 13 bytes, where the 2.14 layout needs 25.
    const std::vector<uint8_t> bytes = LogBytes().Byte(1).Double(1.0).U32(1).Bytes();
    TSeqReader reader(bytes);
    TLogRecord record;
    try {
        record.ReadFixed(reader);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Cannot read from file");
    }
}

TEST_F(LogRecordTest, StatusBeyondAByteIsRefusedInBothGenerations)
{
    // Status 256 in the current layout does not fit in a byte and raises EStreamReadError; the
    // same holds for 0xFFFFFFFF in the old layout below.
    const std::vector<uint8_t> current = LogBytes().Byte(1).Double(1.0).U32(1).I32(0).I32(0).U32(256).Bytes();
    TBufReader buffer(current);
    TLogRecord record;
    EXPECT_THROW(record.ReadFromBuffer(buffer), EStreamReadError);

    ReadFormatVersion = TVersion(2, 13);
    const std::vector<uint8_t> old = LogBytes().Double(1.0).U32(1).U32(0xFFFFFFFFu).Bytes();
    TSeqReader sequential(old);
    EXPECT_THROW(record.ReadFixed(sequential), EStreamReadError);
}

TEST_F(LogRecordTest, ShortCurrentRecordStopsAtTheEndOfTheInput)
{
    // 17 bytes: the value and status are missing.
    const std::vector<uint8_t> bytes = LogBytes().Byte(1).Double(1.0).U32(1).I32(0).Bytes();
    TBufReader reader(bytes);
    TLogRecord record;
    EXPECT_THROW(record.ReadFromBuffer(reader), EStreamReadError);
}

} // namespace
