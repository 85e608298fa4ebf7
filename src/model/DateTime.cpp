/*
 * Converts between the files' day-count doubles and std::chrono local times; the calendar parts
 * and the current time are built on these two conversions. All arithmetic uses whole milliseconds
 * from 30 December 1899, so encoding and decoding round to the millisecond. Negative values keep
 * the time of day as a positive magnitude, and the floor in one direction must agree with the
 * trunc and fabs in the other.
 */
#include "model/DateTime.h"

#include <cmath>
#include <ctime>

namespace vexa {

namespace {

using namespace std::chrono;

constexpr int64_t MsPerDay = 86'400'000;
constexpr sys_days Epoch = sys_days{year{1899} / December / 30};

} // namespace

TDateTime LocalTimeToDateTime(local_time<milliseconds> t)
{
    const int64_t ms = (t.time_since_epoch() - duration_cast<milliseconds>(Epoch.time_since_epoch())).count();
    // Days are counted with floor; the fraction is always the time of day, so a
    // moment before the epoch has a negative whole part and a positive fraction
    // (-1.25 is 29 December 1899, 06:00).
    const int64_t days = ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay);
    const int64_t msOfDay = ms - days * MsPerDay;
    const double fraction = static_cast<double>(msOfDay) / MsPerDay;
    // Adding the fraction to a negative day would count it backwards, so it is subtracted. For
    // example, ms = -64 800 000 gives days -1 and msOfDay 21 600 000, so the result is -1 - 0.25 =
    // -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

local_time<milliseconds> DateTimeToLocalTime(TDateTime value)
{
    // The whole part counts days, the fraction's magnitude is the time of day
    // (so -0.25 reads like 0.25: 30 December 1899, 06:00).
    double whole = std::trunc(value);
    double fraction = std::fabs(value - whole);
    int64_t msOfDay = std::llround(fraction * MsPerDay);
    int64_t days = static_cast<int64_t>(whole);
    if (msOfDay >= MsPerDay) { // rounding reached the next day
        msOfDay -= MsPerDay;
        // The carry moves away from zero, following the sign of the whole part.
        days += value < 0 ? -1 : 1;
    }
    const local_time<milliseconds> epoch{duration_cast<milliseconds>(Epoch.time_since_epoch())};
    return epoch + milliseconds(days * MsPerDay + msOfDay);
}

TDateTime EncodeDateTime(const TDateTimeParts& p)
{
    // The date's day count is used directly as a local_time, so no time-zone shift is applied.
    // Hours, minutes, seconds and milliseconds beyond their usual ranges simply add on.
    const sys_days date = sys_days{year{p.Year} / month{static_cast<unsigned>(p.Month)} / std::chrono::day{static_cast<unsigned>(p.Day)}};
    const local_time<milliseconds> t{duration_cast<milliseconds>(date.time_since_epoch()) + hours(p.Hour)
                                     + minutes(p.Minute) + seconds(p.Second) + milliseconds(p.Millisecond)};
    return LocalTimeToDateTime(t);
}

TDateTimeParts DecodeDateTime(TDateTime value)
{
    const local_time<milliseconds> t = DateTimeToLocalTime(value);
    // floor, not a cast, keeps the date at the day that holds the moment, so the time of day is
    // never negative.
    const local_days date = floor<days>(t);
    const year_month_day ymd{date};
    hh_mm_ss<milliseconds> hms{t - date};
    TDateTimeParts p;
    p.Year = static_cast<int>(ymd.year());
    p.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.Hour = static_cast<int>(hms.hours().count());
    p.Minute = static_cast<int>(hms.minutes().count());
    p.Second = static_cast<int>(hms.seconds().count());
    p.Millisecond = static_cast<int>(hms.subseconds().count());
    return p;
}

TDateTime Now()
{
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills the calendar fields for the local time zone. The milliseconds come
    // separately from the clock, because to_time_t drops them.
    localtime_r(&tt, &local);
    TDateTimeParts p;
    p.Year = local.tm_year + 1900;
    p.Month = local.tm_mon + 1;
    p.Day = local.tm_mday;
    p.Hour = local.tm_hour;
    p.Minute = local.tm_min;
    p.Second = local.tm_sec;
    p.Millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDateTime(p);
}

} // namespace vexa
