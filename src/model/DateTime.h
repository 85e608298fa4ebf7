#pragma once
// Date-time as the files store it: an IEEE double of days since 30 December 1899,
// local time, with the time of day as the fraction.

#include <chrono>
#include <cstdint>

namespace vexa {

using TDateTime = double;

struct TDateTimeParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    friend bool operator==(const TDateTimeParts&, const TDateTimeParts&) = default;
};

// Calendar parts to the day count and back (negative day counts count back from
// 1899-12-30 with a positive fraction of the day, as the stored files do).
TDateTime EncodeDateTime(const TDateTimeParts& parts);
TDateTimeParts DecodeDateTime(TDateTime value);

// Local wall-clock time (std::chrono::local_time) to the day count and back.
TDateTime LocalTimeToDateTime(std::chrono::local_time<std::chrono::milliseconds> t);
std::chrono::local_time<std::chrono::milliseconds> DateTimeToLocalTime(TDateTime value);

// The current local date and time as a day count.
TDateTime Now();

} // namespace vexa
