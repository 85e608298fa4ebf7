#include "model/ErrorLog.h"

#include "model/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// Times in ascending order; a time that is not a number (only a damaged file
// holds one) goes last, so the order stays strict and weak.
bool TimeBefore(TDateTime a, TDateTime b)
{
    if (std::isnan(a) || std::isnan(b))
        return !std::isnan(a) && std::isnan(b);
    return a < b;
}

// First and last time of one log, 0 while it has no entry.
void Extend(TDateTime time, TDateTime& first, TDateTime& last)
{
    if (first == 0) {
        first = time;
        last = time;
    }
    if (time < first)
        first = time;
    if (time > last)
        last = time;
}

} // namespace

void TErrorLog::Clear()
{
    records_.clear();
    ErrorCount = 0;
    EventCount = 0;
}

TLogRecord& TErrorLog::Add(std::unique_ptr<TLogRecord> record)
{
    records_.push_back(std::move(record));
    return *records_.back();
}

void TErrorLog::Sort(int sortBy)
{
    using Entry = std::unique_ptr<TLogRecord>;
    const auto byText = [this](std::string TLogRecord::*text) {
        std::sort(records_.begin(), records_.end(), [text](const Entry& a, const Entry& b) {
            return CompareTextIgnoringCase((*a).*text, (*b).*text) < 0;
        });
    };
    switch (sortBy) {
    case lsbTime:
        std::sort(records_.begin(), records_.end(),
                  [](const Entry& a, const Entry& b) { return TimeBefore(a->Time, b->Time); });
        break;
    case lsbName: byText(&TLogRecord::Name); break;
    case lsbLocation: byText(&TLogRecord::Location); break;
    case lsbStatusText: byText(&TLogRecord::StatusText); break;
    default: break;
    }
}

void TErrorLog::UpdateStatistics()
{
    ErrorCount = 0;
    EventCount = 0;
    FirstError = LastError = FirstEvent = LastEvent = 0;
    for (const auto& record : records_) {
        if (record->IsEvent()) {
            ++EventCount;
            Extend(record->Time, FirstEvent, LastEvent);
        } else {
            ++ErrorCount;
            Extend(record->Time, FirstError, LastError);
        }
    }
}

} // namespace vexa
