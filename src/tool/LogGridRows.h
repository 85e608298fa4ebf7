#pragma once
// The rows the error/event log viewer shows, and the log as a tab-separated
// text: what the viewer's grids, Copy and the .txt save are made of.

#include "model/DateTime.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vexa {

class TErrorLog;
class TLogRecord;

using TLogRow = std::array<std::string, 4>;

inline constexpr const char* NoLogEventsText = "No events";
inline constexpr const char* NoLogErrorsText = "No errors";
inline constexpr const char* NoLogDateText = "n/a";

// The header rows of the two grids.
const TLogRow& EventsHeader();
const TLogRow& ErrorsHeader();

struct TLogGridRows {
    std::vector<TLogRow> Events; // without the header; "No events" when there is none
    std::vector<TLogRow> Errors; // without the header; "No errors" when there is none
};

// The records in log order: events (kind 1) with their value text (from
// valueText when one is given, else the record's own), the rest with their
// status text. datesShown false puts "n/a" in the date column (an application
// whose master keeps no clock).
TLogGridRows LogGridRows(const TErrorLog& log, bool datesShown,
                         const std::function<std::string(TDateTime)>& dateText,
                         const std::function<std::string(const TLogRecord&)>& valueText = {});

// The text of one grid: the application's description and version, an empty
// line, the grid's header and its rows, joined by CR LF. percent (may be
// empty) is told the progress after each row, rounded to whole percents.
std::string LogText(const std::string& description, const std::string& version, const TLogRow& header,
                    const std::vector<TLogRow>& rows, const std::function<void(int)>& percent);

// The date-and-time text of a cleared-by date, "-" for none.
std::string ClearedDateText(TDateTime date, const std::function<std::string(TDateTime)>& dateText);

} // namespace vexa
