/*
 * Builds the log's tab-separated text export and writes it out. ErrorLogText writes the
 * application header, then, for each kind bit set, calls WritePart, which writes that log's
 * cleared-by lines and either its "nothing" line or a heading followed by one WriteLogRecordText
 * line per record of that kind, in the log's current order. ExportText converts the whole UTF-8
 * text to Windows-1252 at once and hands the bytes to SaveFileSafely. GetDateSpanText reads the
 * first and last times that UpdateStatistics stores, so it reflects the log as of the last call to
 * it.
 */
#include "model/ErrorLogText.h"

#include "model/ApplInfo.h"
#include "model/CheckFileWritable.h"
#include "model/Codepage.h"
#include "model/ErrorLog.h"
#include "model/LocaleDates.h"
#include "model/LogRecord.h"
#include "model/ModuleTypes.h"
#include "model/SafeSave.h"

#include <algorithm>

namespace vexa {

namespace {

constexpr const char* LineEnd = "\r\n";
// Record kinds as stored in TLogRecord::Kind; a record with any other kind never matches a part
// and is written as the unknown line.
constexpr uint8_t ErrorKind = 0;
constexpr uint8_t EventKind = 1;

// Holds references to the log's own strings; it is built as a temporary for one WritePart call and
// must not outlive the log.
struct TLogPart {
    const std::string& ClearedById;
    const std::string& ClearedByLabel;
    TDateTime ClearedDate;
    int32_t Count;
    uint8_t Kind;
    const char* Nothing;
    const char* Heading;
};

void WritePart(std::string& text, const TLogPart& part, const TErrorLog& log, uint8_t masterType)
{
    text += std::string("Cleared by licence\t") + part.ClearedById + LineEnd;
    text += std::string("Label\t") + part.ClearedByLabel + LineEnd;
    text += std::string("Date cleared\t") + LocaleDateTimeText(part.ClearedDate) + LineEnd;
    // The choice rests on the stored ErrorCount or EventCount, not on the records themselves, so
    // the counts must be current before export.
    if (part.Count == 0) {
        text += std::string(part.Nothing) + LineEnd;
        return;
    }
    text += std::string(part.Heading) + LineEnd;
    for (const auto& record : log.Records())
        if (record->Kind == part.Kind)
            text += WriteLogRecordText(*record, masterType);
}

} // namespace

std::string WriteLogRecordText(const TLogRecord& record, uint8_t masterType)
{
    if (record.Kind != ErrorKind && record.Kind != EventKind)
        return std::string("<Unknown record type>") + LineEnd;
    // A WYK8 master gives every line "n/a" in place of the time.
    std::string line = masterType == mtWYK8 ? std::string("n/a\t") : LocaleDateTimeText(record.Time) + "\t";
    line += record.Name + "\t" + record.Location + "\t";
    // An error shows its status text, an event its value text, which matches the last column of
    // each heading.
    line += record.Kind == ErrorKind ? record.StatusText : record.ValueText;
    return line + LineEnd;
}

std::string ErrorLogText(const TErrorLog& log, int kind, const TApplInfo& applInfo)
{
    const uint8_t masterType = applInfo.GetMasterType();
    std::string text = "Application description\t" + applInfo.Description + LineEnd;
    text += "Application version\t" + applInfo.Version.GetText() + LineEnd;
    text += LineEnd;
    // Kind 3 writes errors and then events, with a blank line between them; kind 0 writes only the
    // application header.
    if (kind & ltkErrors) {
        WritePart(text,
                  {log.ErrorClearedById, log.ErrorClearedByLabel, log.ErrorClearedDate, log.ErrorCount, ErrorKind,
                   "No errors", "Date and time\tName\tChannel/Module\tStatus"},
                  log, masterType);
        text += LineEnd;
    }
    if (kind & ltkEvents)
        WritePart(text,
                  {log.EventClearedById, log.EventClearedByLabel, log.EventClearedDate, log.EventCount, EventKind,
                   "No events", "Date and time\tName\tChannel\tValue"},
                  log, masterType);
    return text;
}

void TErrorLog::ExportText(const std::string& fileName, int kind, const TApplInfo& applInfo) const
{
    CheckFileWritable(fileName);
    const std::string bytes = Utf8ToAnsi(ErrorLogText(*this, kind, applInfo));
    SaveFileSafely(fileName, [&bytes](TFileWriter& writer) { writer.Write(bytes.data(), bytes.size()); });
}

std::string TErrorLog::GetDateSpanText(int kind) const
{
    TDateTime first = 0;
    TDateTime last = 0;
    if (kind == ltkErrors) {
        first = FirstError;
        last = LastError;
    } else if (kind == ltkEvents) {
        first = FirstEvent;
        last = LastEvent;
    } else if (kind == ltkBoth) {
        // A time of 0 belongs to a log without entries and does not count.
        first = FirstError == 0 ? FirstEvent : FirstEvent == 0 ? FirstError : std::min(FirstError, FirstEvent);
        last = LastError == 0 ? LastEvent : LastEvent == 0 ? LastError : std::max(LastError, LastEvent);
    }
    // An unknown kind also leaves first at 0 and so gives "no".
    if (first == 0)
        return "no";
    return LocaleShortDateText(first) + " - " + LocaleShortDateText(last);
}

} // namespace vexa
