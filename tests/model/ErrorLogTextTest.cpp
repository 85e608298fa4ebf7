// The error/event log as tab-separated text and its date span, with dates in
// the C locale's formats (%x = mm/dd/yy, %X = HH:MM:SS).

#include "model/ApplInfo.h"
#include "model/DateTime.h"
#include "model/ErrorLog.h"
#include "model/ErrorLogText.h"
#include "model/Identities.h"
#include "model/LocaleDates.h"
#include "model/LogRecord.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace vexa;

namespace {

// Builds a time in March 2026 at the given day, hour and minute, so the expected texts below read
// 03/dd/26 under the C locale.
TDateTime At(int day, int hour = 0, int minute = 0)
{
    TDateTimeParts p;
    p.Year = 2026;
    p.Month = 3;
    p.Day = day;
    p.Hour = hour;
    p.Minute = minute;
    return EncodeDateTime(p);
}

// Every record shares the same location, status text and value text, so lines differ only by kind,
// time and name.
std::unique_ptr<TLogRecord> Record(uint8_t kind, TDateTime time, const std::string& name)
{
    auto record = std::make_unique<TLogRecord>();
    record->Kind = kind;
    record->Time = time;
    record->Name = name;
    record->Location = "HVQ A0";
    record->StatusText = "Short circuit";
    record->ValueText = "12.50";
    return record;
}

class ErrorLogTextTest : public ::testing::Test {
protected:
    // LC_ALL is forced to C so that %x and %X give fixed texts. Its previous value, or the fact
    // that it was unset, is kept so TearDown can restore the environment exactly.
    void SetUp() override
    {
        const char* old = std::getenv("LC_ALL");
        savedLcAll = old ? old : "";
        hadLcAll = old != nullptr;
        ::setenv("LC_ALL", "C", 1);
        appl.AddModule(MakeModuleId(mtHVQ, 0));
        appl.Description = "Kran";
        appl.Version = TVersion(2, 5);
        // The error log has a clearing with a date. The event log has placeholder texts and date
        // 0, which prints as 12/30/99 in the exports below.
        log.ErrorClearedById = "ann@host";
        log.ErrorClearedByLabel = "Ann";
        log.ErrorClearedDate = At(1, 8, 15);
        log.EventClearedById = "Unknown";
        log.EventClearedByLabel = "-";
        log.EventClearedDate = 0;
    }
    void TearDown() override
    {
        // An unset variable is unset again rather than being left as an empty string, which would
        // still override the locale.
        if (hadLcAll)
            ::setenv("LC_ALL", savedLcAll.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }

    std::string savedLcAll;
    bool hadLcAll = false;
    TApplInfo appl;
    TErrorLog log;
};

} // namespace

TEST_F(ErrorLogTextTest, RecordLinesByKindAndMaster)
{
    struct Case {
        uint8_t Kind;
        uint8_t Master;
        const char* Line;
    } cases[] = {
        {0, mtHVQ, "03/05/26 14:30:00\tPump\tHVQ A0\tShort circuit\r\n"},
        {1, mtHVQ, "03/05/26 14:30:00\tPump\tHVQ A0\t12.50\r\n"},
        {0, mtWYK8, "n/a\tPump\tHVQ A0\tShort circuit\r\n"},
        {1, mtWYK8, "n/a\tPump\tHVQ A0\t12.50\r\n"},
        {2, mtHVQ, "<Unknown record type>\r\n"},
        {2, mtWYK8, "<Unknown record type>\r\n"},
    };
    // Errors print their status text and events their value text. A WYK8 master prints n/a in
    // place of the time. Kind 2 gives a fixed unknown-type line whatever the master.
    for (const Case& c : cases)
        EXPECT_EQ(WriteLogRecordText(*Record(c.Kind, At(5, 14, 30), "Pump"), c.Master), c.Line)
            << int(c.Kind) << " " << int(c.Master);
}

TEST_F(ErrorLogTextTest, ExportOfBothKinds)
{
    log.Add(Record(0, At(3, 9), "Pump"));
    log.Add(Record(1, At(4, 10), "Valve"));
    log.Add(Record(0, At(5, 11), "Motor"));
    log.UpdateStatistics();
    // With both kinds, the error section comes first with the headers Channel/Module and Status,
    // then the event section with Channel and Value. Each section opens with who cleared it and
    // lists only its own kind in log order.
    EXPECT_EQ(ErrorLogText(log, ltkBoth, appl),
              "Application description\tKran\r\n"
              "Application version\t2.05\r\n"
              "\r\n"
              "Cleared by licence\tann@host\r\n"
              "Label\tAnn\r\n"
              "Date cleared\t03/01/26 08:15:00\r\n"
              "Date and time\tName\tChannel/Module\tStatus\r\n"
              "03/03/26 09:00:00\tPump\tHVQ A0\tShort circuit\r\n"
              "03/05/26 11:00:00\tMotor\tHVQ A0\tShort circuit\r\n"
              "\r\n"
              "Cleared by licence\tUnknown\r\n"
              "Label\t-\r\n"
              "Date cleared\t12/30/99\r\n"
              "Date and time\tName\tChannel\tValue\r\n"
              "03/04/26 10:00:00\tValve\tHVQ A0\t12.50\r\n");
}

TEST_F(ErrorLogTextTest, EventsOnlyWithoutEventsSaysSoAndNothingAboutErrors)
{
    log.Add(Record(0, At(3, 9), "Pump"));
    log.UpdateStatistics();
    // Asking for events only prints just the event section: its clearing lines and, with no event,
    // one "No events" line. The error record is left out.
    EXPECT_EQ(ErrorLogText(log, ltkEvents, appl),
              "Application description\tKran\r\n"
              "Application version\t2.05\r\n"
              "\r\n"
              "Cleared by licence\tUnknown\r\n"
              "Label\t-\r\n"
              "Date cleared\t12/30/99\r\n"
              "No events\r\n");
}

TEST_F(ErrorLogTextTest, ErrorsOnlyWithoutErrorsEndsWithAnEmptyLine)
{
    const std::string text = ErrorLogText(log, ltkErrors, appl);
    // With no error, the error section still ends with an empty line after "No errors".
    EXPECT_EQ(text.substr(text.find("Date cleared")), "Date cleared\t03/01/26 08:15:00\r\nNo errors\r\n\r\n");
}

TEST_F(ErrorLogTextTest, DateSpans)
{
    TErrorLog both;
    both.Add(Record(0, At(3, 9), "a"));
    both.Add(Record(0, At(5, 9), "b"));
    both.Add(Record(1, At(1, 9), "c"));
    both.Add(Record(1, At(4, 9), "d"));
    both.UpdateStatistics();
    TErrorLog errorsOnly;
    errorsOnly.Add(Record(0, At(3, 9), "a"));
    errorsOnly.Add(Record(0, At(5, 9), "b"));
    errorsOnly.UpdateStatistics();
    TErrorLog none;
    none.UpdateStatistics();

    struct Case {
        const TErrorLog* Log;
        int Kind;
        const char* Span;
    } cases[] = {
        {&both, 3, "03/01/26 - 03/05/26"}, {&both, 1, "03/03/26 - 03/05/26"}, {&both, 2, "03/01/26 - 03/04/26"},
        {&errorsOnly, 3, "03/03/26 - 03/05/26"}, {&errorsOnly, 2, "no"}, {&none, 3, "no"},
        {&none, 1, "no"}, {&both, 4, "no"}, {&both, 0, "no"},
    };
    // Kind 1 spans the errors, 2 the events and 3 both, each from the earliest to the latest date.
    // A log with no matching record, and the kinds 0 and 4, give "no".
    for (const Case& c : cases)
        EXPECT_EQ(c.Log->GetDateSpanText(c.Kind), c.Span) << c.Kind;
}

TEST_F(ErrorLogTextTest, FileIsWindows1252WithCrLf)
{
    TempDir dir;
    // The description is UTF-8 in memory. The exported file must hold ä as the single Windows-1252
    // byte 0xE4 and end each line with CR LF.
    appl.Description = "Kr\xC3\xA4n";
    log.ExportText(dir.File("log.txt"), ltkEvents, appl);
    std::ifstream in(dir.File("log.txt"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str().substr(0, 30), "Application description\tKr\xE4n\r\n");
}
