#pragma once
// TErrorLog: the master's error log and event log read into one list of
// entries, with who last cleared each log and when, the first and last time
// and the number of entries of each log, and the error/event log file (.ide)
// that stores the entries together with the application they belong to.

#include "model/DateTime.h"
#include "model/LogRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vexa {

class TApplInfo;
class TBufReader;
class TChannelOwner;
class TFileWriter;
class TSeqReader;

// The keys of TErrorLog::Sort.
enum TLogSortBy : int { lsbTime = 0, lsbName = 1, lsbLocation = 2, lsbStatusText = 3 };

// The cleared-by texts of a log file that does not store them.
inline constexpr const char* UnknownClearedByLabel = "-";
inline constexpr const char* UnknownClearedById = "Unknown";

class TErrorLog {
public:
    TErrorLog() = default;
    TErrorLog(const TErrorLog&) = delete;
    TErrorLog& operator=(const TErrorLog&) = delete;

    // Removes every entry; both counts become 0 (dates and cleared-by texts stay).
    void Clear();
    size_t GetCount() const { return records_.size(); }
    // Raises std::out_of_range beyond the list.
    TLogRecord& GetRecord(size_t index) const { return *records_.at(index); }
    // Appends an entry (in the order received or read).
    TLogRecord& Add(std::unique_ptr<TLogRecord> record);
    const std::vector<std::unique_ptr<TLogRecord>>& Records() const { return records_; }

    // Sorts the entries by time, name, location or status text (lsb...);
    // texts compare without regard to letter case. Any other key does nothing.
    // Entries with equal keys may change their order.
    void Sort(int sortBy);
    // Recounts both logs and finds the first and last time of each.
    void UpdateStatistics();

    // The .ide file. Loading replaces the application by the one stored in the
    // file (every entry's texts come from it) and appends the entries to those
    // already in the log; then UpdateStatistics. A file that does not hold
    // together raises before any entry is appended.
    // checkCode: the application code is checked as when an application file
    // is opened.
    void LoadFromFile(const std::string& fileName, TApplInfo& applInfo, bool checkCode = true);
    // The same from the bytes of a whole file (fileName only serves messages).
    void LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName, TApplInfo& applInfo,
                       bool checkCode = true);
    // Writes the current generation with the given application; refuses a
    // read-only file. The file is replaced only when it was written whole.
    void SaveToFile(const std::string& fileName, TApplInfo& applInfo) const;

    // The part of the file behind the application block. The readers return
    // the entries without adding them, so a failure leaves the log as it was.
    std::vector<std::unique_ptr<TLogRecord>> ReadLogPart(TBufReader& reader, const std::string& fileName,
                                                         const TChannelOwner* applInfo);
    std::vector<std::unique_ptr<TLogRecord>> ReadOldLogPart(TSeqReader& reader, const std::string& fileName,
                                                            const TChannelOwner* applInfo);
    void WriteLogPart(TFileWriter& writer) const;

    // The log as a tab-separated text file (ErrorLogText.h), kind 1 errors, 2
    // events, 3 both, written safely; an existing read-only file is refused.
    void ExportText(const std::string& fileName, int kind, const TApplInfo& applInfo) const;
    // The first and last date of the kind's entries, "<first> - <last>" in the
    // user's short date format; "no" without entries or for another kind.
    std::string GetDateSpanText(int kind) const;

    TDateTime FirstError = 0;
    TDateTime LastError = 0;
    TDateTime FirstEvent = 0;
    TDateTime LastEvent = 0;
    // Who last cleared each log in the master, and when (0 = unknown).
    std::string ErrorClearedByLabel;
    std::string EventClearedById;
    std::string ErrorClearedById;
    std::string EventClearedByLabel;
    TDateTime EventClearedDate = 0;
    TDateTime ErrorClearedDate = 0;
    int32_t ErrorCount = 0;
    int32_t EventCount = 0;

private:
    std::vector<std::unique_ptr<TLogRecord>> records_;
};

} // namespace vexa
