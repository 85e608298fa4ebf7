/*
 * Exercises the error/event log: adding records, sorting by each key, counting and dating errors
 * and events, clearing, and writing and reading the binary log part in the current and older
 * layouts. The helpers fix every record field except kind, time, status or texts, so each test
 * changes only what it checks. How a part is read depends on the process-wide ReadFormatVersion.
 * Each read test sets it first, and the fixture puts it back to 1.0 afterwards so no version
 * carries over into the next test.
 */
#include "model/BufReader.h"
#include "model/ErrorLog.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/SeqReader.h"
#include "model/Utf8Text.h"
#include "model/Version.h"
#include "LogBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexa;

namespace {

class ErrorLogTest : public ::testing::Test {
protected:
    // ReadFormatVersion is shared by all tests in the process, so a version left behind by one
    // read test would change how the next one parses.
    void TearDown() override { ReadFormatVersion = TVersion(1, 0); }
};

// The statistics test below counts kinds 0 and 2 as errors and kind 1 as events. The other
// constructor arguments stay fixed.
std::unique_ptr<TLogRecord> Entry(uint8_t kind, TDateTime time, uint32_t status = 3)
{
    return std::make_unique<TLogRecord>(kind, status, 0, 0, 0x00020001u, time);
}

// An entry whose texts are set directly (as if looked up in an application).
std::unique_ptr<TLogRecord> Named(const std::string& name, const std::string& location, const std::string& status,
                                  TDateTime time)
{
    // The texts are assigned after construction, so sorting and export see them exactly as given,
    // with no lookup.
    auto record = Entry(0, time);
    record->Name = name;
    record->Location = location;
    record->StatusText = status;
    return record;
}

// Collects the names in the log's current order, so a single vector comparison checks a whole
// sort.
std::vector<std::string> Names(const TErrorLog& log)
{
    std::vector<std::string> names;
    for (const auto& record : log.Records())
        names.push_back(record->Name);
    return names;
}

TEST_F(ErrorLogTest, SortsByEachKey)
{
    struct Case {
        int sortBy;
        std::vector<std::string> order;
    };
    // Text keys compare without letter case, so "alpha" sorts before "Bravo" and "Error 1" before
    // "error 2". The keys 4 and -1 are not named sort keys, and they leave the adding order
    // Charlie, alpha, Bravo, delta unchanged.
    const std::vector<Case> cases = {
        {lsbTime, {"delta", "Bravo", "alpha", "Charlie"}},
        {lsbName, {"alpha", "Bravo", "Charlie", "delta"}},
        {lsbLocation, {"Charlie", "alpha", "delta", "Bravo"}},
        {lsbStatusText, {"Bravo", "delta", "Charlie", "alpha"}},
        {4, {"Charlie", "alpha", "Bravo", "delta"}},
        {-1, {"Charlie", "alpha", "Bravo", "delta"}},
    };
    for (const Case& c : cases) {
        TErrorLog log;
        // The times fall from 45003 to 45001 in adding order, so a time sort reverses it: delta,
        // Bravo, alpha, Charlie.
        log.Add(Named("Charlie", "a", "Status: 4", 45003.0));
        log.Add(Named("alpha", "B", "Status: 9", 45002.5));
        log.Add(Named("Bravo", "VEXA HVQ", "Error 1", 45002.0));
        log.Add(Named("delta", "c", "error 2", 45001.0));
        log.Sort(c.sortBy);
        EXPECT_EQ(Names(log), c.order) << c.sortBy;
    }
}

TEST_F(ErrorLogTest, SortingByTimeKeepsEveryEntryAndPutsUnreadableTimesLast)
{
    TErrorLog log;
    // The twenty times include three NaNs and several duplicate 3s. The sort must keep every
    // entry, put the readable times in rising order and move the three NaNs to the end.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> times = {5, nan, 3, 3, 9, nan, 1, 3, 7, 2, 8, 3, 6, 4, nan, 0.5, 3, 2, 1, 0};
    for (double t : times)
        log.Add(Entry(1, t));
    log.Sort(lsbTime);
    ASSERT_EQ(log.GetCount(), times.size());
    // The last three positions are left out of this check because they hold the NaNs, and NaN
    // compares false with every value.
    for (size_t i = 0; i + 1 < log.GetCount() - 3; ++i)
        EXPECT_LE(log.GetRecord(i).Time, log.GetRecord(i + 1).Time);
    for (size_t i = log.GetCount() - 3; i < log.GetCount(); ++i)
        EXPECT_TRUE(std::isnan(log.GetRecord(i).Time));
}

TEST_F(ErrorLogTest, TextOrderIgnoresLetterCaseOfTheWesternLetters)
{
    // Ä and ä differ only in case, so they compare equal. A text that is a prefix of another
    // orders first, whatever the case of either.
    EXPECT_EQ(CompareTextIgnoringCase("ÄBC", "äbc"), 0);
    EXPECT_LT(CompareTextIgnoringCase("abc", "ABD"), 0);
    EXPECT_GT(CompareTextIgnoringCase("b", "A"), 0);
    EXPECT_LT(CompareTextIgnoringCase("Ab", "abc"), 0);
    EXPECT_GT(CompareTextIgnoringCase("abc", "AB"), 0);
}

TEST_F(ErrorLogTest, StatisticsCountAndDateEachLog)
{
    // The two kind-0 records and the kind-2 record are the errors (45010, 45005, 45012). First and
    // last come from the smallest and largest time, not from the order of adding, which gives
    // 45005 to 45012. The events run 45015 to 45030.
    TErrorLog log;
    log.Add(Entry(0, 45010.0));
    log.Add(Entry(1, 45020.0));
    log.Add(Entry(2, 45005.0));
    log.Add(Entry(1, 45030.0));
    log.Add(Entry(1, 45015.0));
    log.Add(Entry(0, 45012.0));
    log.UpdateStatistics();
    EXPECT_EQ(log.ErrorCount, 3);
    EXPECT_EQ(log.EventCount, 3);
    EXPECT_EQ(log.FirstError, 45005.0);
    EXPECT_EQ(log.LastError, 45012.0);
    EXPECT_EQ(log.FirstEvent, 45015.0);
    EXPECT_EQ(log.LastEvent, 45030.0);
}

TEST_F(ErrorLogTest, StatisticsOfEventsOnlyLeaveTheErrorLogEmpty)
{
    TErrorLog log;
    // Stale error figures are planted first, so the test shows that UpdateStatistics recomputes
    // them and sets count and dates to 0 when no error is left.
    log.ErrorCount = 5;
    log.FirstError = 1;
    log.LastError = 2;
    log.Add(Entry(1, 45020.0));
    log.Add(Entry(1, 45021.0));
    log.UpdateStatistics();
    EXPECT_EQ(log.ErrorCount, 0);
    EXPECT_EQ(log.FirstError, 0);
    EXPECT_EQ(log.LastError, 0);
    EXPECT_EQ(log.EventCount, 2);
}

TEST_F(ErrorLogTest, ClearKeepsDatesAndClearedByTexts)
{
    TErrorLog log;
    log.Add(Entry(1, 45020.0));
    log.UpdateStatistics();
    // Clear must empty the records and the counts but keep FirstEvent, the cleared-by texts and
    // the cleared dates. After it, index 0 is out of range.
    log.ErrorClearedById = "K-17";
    log.EventClearedDate = 45000.0;
    log.Clear();
    EXPECT_EQ(log.GetCount(), 0u);
    EXPECT_EQ(log.EventCount, 0);
    EXPECT_EQ(log.FirstEvent, 45020.0);
    EXPECT_EQ(log.ErrorClearedById, "K-17");
    EXPECT_EQ(log.EventClearedDate, 45000.0);
    EXPECT_THROW(log.GetRecord(0), std::out_of_range);
}

// Goes through a real file writer and returns the committed bytes, so the round trip reads exactly
// what reaches the disk.
std::vector<uint8_t> WrittenLogPart(const TErrorLog& log)
{
    TempDir dir;
    TFileWriter writer(dir.File("part.bin"));
    log.WriteLogPart(writer);
    writer.Commit();
    return ReadFileBytes(dir.File("part.bin"));
}

TEST_F(ErrorLogTest, LogPartRoundTripsWithWhoClearedTheLogs)
{
    TErrorLog log;
    log.ErrorClearedByLabel = "Service Müller";
    log.ErrorClearedById = "4711";
    log.ErrorClearedDate = 45001.25;
    log.EventClearedByLabel = "Works";
    log.EventClearedById = "0815";
    log.EventClearedDate = 45002.75;
    log.Add(Entry(0, 45003.0, 16));
    log.Add(Entry(1, 45004.0, 200));
    const std::vector<uint8_t> bytes = WrittenLogPart(log);

    // At 3.15 the part carries the cleared-by label, id and date of both logs. The next test shows
    // that earlier formats lack them.
    ReadFormatVersion = TVersion(3, 15);
    TErrorLog read;
    TBufReader reader(bytes);
    // ReadLogPart returns the records to the caller instead of adding them to the log, so the
    // log's count stays 0. The reader must stop exactly at the last byte written.
    auto records = read.ReadLogPart(reader, "x.ide", nullptr);
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(read.ErrorClearedByLabel, "Service Müller");
    EXPECT_EQ(read.ErrorClearedById, "4711");
    EXPECT_EQ(read.ErrorClearedDate, 45001.25);
    EXPECT_EQ(read.EventClearedByLabel, "Works");
    EXPECT_EQ(read.EventClearedById, "0815");
    EXPECT_EQ(read.EventClearedDate, 45002.75);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->Status, 16u);
    EXPECT_EQ(records[1]->Time, 45004.0);
    EXPECT_EQ(records[1]->Kind, 1);
    EXPECT_EQ(read.GetCount(), 0u);
}

TEST_F(ErrorLogTest, LogPartBefore315HasNoClearedByFields)
{
    // The count 1 followed by one record's fields as laid out before 3.15. The 256 in it comes
    // back as Value.
    const std::vector<uint8_t> bytes =
        LogBytes().I32(1).Byte(1).Double(45000.0).U32(0x00020001u).I32(1).I32(256).U32(3).Bytes();
    ReadFormatVersion = TVersion(3, 14);
    TErrorLog log;
    // No cleared-by field is read before 3.15, so the id keeps the preset UnknownClearedById,
    // which is "Unknown".
    log.ErrorClearedById = UnknownClearedById;
    TBufReader reader(bytes);
    auto records = log.ReadLogPart(reader, "x.ide", nullptr);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->Value, 256);
    EXPECT_EQ(log.ErrorClearedById, "Unknown");
}

TEST_F(ErrorLogTest, CountsTheFileCannotHoldAreCorrupt)
{
    ReadFormatVersion = TVersion(3, 14);
    // None of these counts fits the data. -1 is negative. Two records need LogRecordSize * 2 bytes
    // but one byte fewer follows. 0x7FFFFFFF needs far more than the buffer holds. Each must fail
    // as corrupt and name the file.
    const std::vector<std::vector<uint8_t>> parts = {
        LogBytes().I32(-1).Bytes(),
        LogBytes().I32(2).Append(std::vector<uint8_t>(LogRecordSize * 2 - 1, 0)).Bytes(),
        LogBytes().I32(0x7FFFFFFF).Bytes(),
    };
    for (const auto& bytes : parts) {
        TErrorLog log;
        TBufReader reader(bytes);
        try {
            log.ReadLogPart(reader, "broken.ide", nullptr);
            FAIL() << "no error";
        } catch (const EStreamReadError& e) {
            EXPECT_STREQ(e.what(), "This file is corrupt. File name: \"broken.ide\"");
        }
    }

    // The sequential reader for the older layout also refuses a negative count.
    const std::vector<uint8_t> old = LogBytes().I32(-5).Bytes();
    TSeqReader sequential(old);
    TErrorLog log;
    EXPECT_THROW(log.ReadOldLogPart(sequential, "old.ide", nullptr), EStreamReadError);
}

TEST_F(ErrorLogTest, OldLogPartBefore214HoldsOnlyErrorsWithoutValues)
{
    // Before 2.14 an old record is only a time, a fixed field and a status, with no kind and no
    // value. Both records therefore read as errors with zero values.
    ReadFormatVersion = TVersion(2, 13);
    const std::vector<uint8_t> bytes =
        LogBytes().I32(2).Double(40000.0).U32(0x00020001u).U32(3).Double(40001.0).U32(0xFF0000FFu).U32(16).Bytes();
    TSeqReader reader(bytes);
    TErrorLog log;
    auto records = log.ReadOldLogPart(reader, "old.ide", nullptr);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_FALSE(record->IsEvent());
        EXPECT_EQ(record->IntValue, 0);
        EXPECT_EQ(record->Value, 0);
    }
    // Only the second record, written with the field 0xFF0000FF, gets this value text.
    EXPECT_EQ(records[1]->ValueText, "Log cleared");
}

} // namespace
