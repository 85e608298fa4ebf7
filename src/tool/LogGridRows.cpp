/*
 * Turns the log's records into four-column rows for the viewer's two grids, with a placeholder row
 * for an empty list, and joins a header and rows into the CR LF, tab-separated text used for Copy
 * and the .txt save.
 */
#include "tool/LogGridRows.h"

#include "model/ErrorLog.h"
#include "model/LogRecord.h"

#include <cmath>

namespace vexa {

const TLogRow& EventsHeader()
{
    // Built once on the first call; the returned reference stays valid for the program's run.
    static const TLogRow header{"Date and time", "Name", "Channel", "Value"};
    return header;
}

const TLogRow& ErrorsHeader()
{
    static const TLogRow header{"Date and time", "Name", "Channel/Module", "Status"};
    return header;
}

TLogGridRows LogGridRows(const TErrorLog& log, bool datesShown,
                         const std::function<std::string(TDateTime)>& dateText,
                         const std::function<std::string(const TLogRecord&)>& valueText)
{
    TLogGridRows rows;
    for (const auto& record : log.Records()) {
        const std::string date = datesShown ? dateText(record->Time) : std::string(NoLogDateText);
        // Each record goes to exactly one list, keeping the log's order within it.
        if (record->IsEvent())
            rows.Events.push_back(
                {date, record->Name, record->Location, valueText ? valueText(*record) : record->ValueText});
        else
            rows.Errors.push_back({date, record->Name, record->Location, record->StatusText});
    }
    // The placeholder puts "No events" in the date column, so an empty grid still shows one row
    // and the copied text carries it.
    if (rows.Events.empty())
        rows.Events.push_back({NoLogEventsText, "", "", ""});
    if (rows.Errors.empty())
        rows.Errors.push_back({NoLogErrorsText, "", "", ""});
    return rows;
}

namespace {

std::string Joined(const TLogRow& row)
{
    return row[0] + '\t' + row[1] + '\t' + row[2] + '\t' + row[3];
}

} // namespace

std::string LogText(const std::string& description, const std::string& version, const TLogRow& header,
                    const std::vector<TLogRow>& rows, const std::function<void(int)>& percent)
{
    std::string text = "Application description\t" + description + "\r\n";
    text += "Application version\t" + version + "\r\n";
    text += "\r\n";
    text += Joined(header);
    // Rows are counted as the grid counts them, its header row included.
    const double count = double(rows.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        text += "\r\n" + Joined(rows[i]);
        if (percent)
            percent(int(std::lround(100.0 / count * double(i + 1))));
    }
    return text;
}

std::string ClearedDateText(TDateTime date, const std::function<std::string(TDateTime)>& dateText)
{
    return date == 0 ? std::string("-") : dateText(date);
}

} // namespace vexa
