#pragma once
// The error/event log as tab-separated text (the text files the handheld sync
// writes beside an application), and the date span of its entries that such a
// file's name may carry. Texts are UTF-8 here; the file is Windows-1252 with
// CR LF line ends.

#include <cstdint>
#include <string>

namespace vexa {

class TApplInfo;
class TErrorLog;
class TLogRecord;

// Kinds of the text export and of the date span: bit 0 errors, bit 1 events.
enum TLogTextKind : int { ltkErrors = 1, ltkEvents = 2, ltkBoth = 3 };

// One line for a record, with its CR LF: the date and time ("n/a" when the
// application's master is a WYK8), name, location and, for an error its
// status text, for an event its value text, separated by tabs. A record of
// any other kind gives "<Unknown record type>".
std::string WriteLogRecordText(const TLogRecord& record, uint8_t masterType);

// The whole text of the export: the application's description and version,
// then for the errors (kind bit 0) and the events (bit 1) who cleared that
// log, its label and date, and its records or "No errors" / "No events".
std::string ErrorLogText(const TErrorLog& log, int kind, const TApplInfo& applInfo);

} // namespace vexa
