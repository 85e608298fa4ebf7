// The rows of the error/event log viewer and the log as text.

#include "tool/LogGridRows.h"

#include "model/ErrorLog.h"
#include "model/LogRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Keeps only the whole-day part of the value, so 40000.7 gives "day 40000"; the tests can then
// tell which record a row came from without depending on a locale.
std::string Date(TDateTime value) { return "day " + std::to_string(int(value)); }

void AddRecord(TErrorLog& log, uint8_t kind, TDateTime time)
{
    // Every record gets the same second argument and the same id 0x0101, so only the kind and the
    // time tell the rows apart.
    log.Add(std::make_unique<TLogRecord>(kind, 3, 0, 0, 0x0101, time));
}

// With no records, each grid gets exactly one placeholder row: its first cell says "No events" or
// "No errors", and the other three cells are empty.
TEST(LogGridRowsTest, EmptyLogsShowTheirNoneRows)
{
    TErrorLog log;
    const TLogGridRows rows = LogGridRows(log, true, Date);
    ASSERT_EQ(rows.Events.size(), 1u);
    EXPECT_EQ(rows.Events[0], (TLogRow{"No events", "", "", ""}));
    ASSERT_EQ(rows.Errors.size(), 1u);
    EXPECT_EQ(rows.Errors[0], (TLogRow{"No errors", "", "", ""}));
}

// Kind 1 lands in Events and kinds 0 and 2 land in Errors, each grid keeping log order. Column 3
// holds ValueText for an event but StatusText for an error.
TEST(LogGridRowsTest, RecordsGoToTheirGridInLogOrder)
{
    TErrorLog log;
    AddRecord(log, 1, 40000);
    AddRecord(log, 0, 40001);
    AddRecord(log, 2, 40002);
    AddRecord(log, 1, 40003);
    const TLogGridRows rows = LogGridRows(log, true, Date);
    ASSERT_EQ(rows.Events.size(), 2u);
    EXPECT_EQ(rows.Events[0][0], "day 40000");
    EXPECT_EQ(rows.Events[1][0], "day 40003");
    EXPECT_EQ(rows.Events[0][3], log.GetRecord(0).ValueText);
    ASSERT_EQ(rows.Errors.size(), 2u);
    EXPECT_EQ(rows.Errors[1][0], "day 40002");
    EXPECT_EQ(rows.Errors[0][1], log.GetRecord(1).Name);
    EXPECT_EQ(rows.Errors[0][2], log.GetRecord(1).Location);
    EXPECT_EQ(rows.Errors[0][3], log.GetRecord(1).StatusText);
}

TEST(LogGridRowsTest, WithoutDatesEveryDateIsNotAvailable)
{
    TErrorLog log;
    AddRecord(log, 1, 40000);
    AddRecord(log, 0, 40001);
    // Passing false makes every date cell "n/a", even though the formatter could format these
    // times.
    const TLogGridRows rows = LogGridRows(log, false, Date);
    EXPECT_EQ(rows.Events[0][0], "n/a");
    EXPECT_EQ(rows.Errors[0][0], "n/a");
}

TEST(LogGridRowsTest, TextOfAnEmptyEventLog)
{
    TErrorLog log;
    std::vector<int> percents;
    // The text is the description and version lines, a blank line, the header, then the rows.
    // Cells are joined by tabs and lines by CRLF, with no CRLF after the last row. The single
    // progress report of 50 counts one data row out of two lines, the header included.
    const std::string text = LogText("Crane north", "1.02", EventsHeader(), LogGridRows(log, true, Date).Events,
                                     [&](int p) { percents.push_back(p); });
    EXPECT_EQ(text, "Application description\tCrane north\r\n"
                    "Application version\t1.02\r\n"
                    "\r\n"
                    "Date and time\tName\tChannel\tValue\r\n"
                    "No events\t\t\t");
    EXPECT_EQ(percents, std::vector<int>{50});
}

TEST(LogGridRowsTest, ErrorsTextHasItsHeader)
{
    // An empty progress callback is accepted. The error header differs from the event header only
    // in its last two columns.
    const std::string text = LogText("", "", ErrorsHeader(), {{"a", "b", "c", "d"}, {"e", "f", "g", "h"}}, {});
    EXPECT_NE(text.find("\r\nDate and time\tName\tChannel/Module\tStatus\r\na\tb\tc\td\r\ne\tf\tg\th"),
              std::string::npos);
}

TEST(LogGridRowsTest, ClearedDateTextShowsDashForNone)
{
    // A cleared date of zero stands for no clear and shows "-"; any other value goes through the
    // formatter, which drops the fraction.
    EXPECT_EQ(ClearedDateText(0, Date), "-");
    EXPECT_EQ(ClearedDateText(45000.5, Date), "day 45000");
}

} // namespace
