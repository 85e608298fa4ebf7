#pragma once
// Durations of the graph as "90.00 s", "15.00 min" or "0.02 h".

#include <QString>

#include <string_view>

namespace vexa {

// The unit follows rangeSeconds, or seconds when rangeSeconds is 0: below 600
// seconds, from 36000 hours, minutes between. Two decimals, seven significant
// digits, written with the given decimal separator; the unit text is appended
// when appendUnit is set.
QString SecondsToText(bool appendUnit, double rangeSeconds, double seconds, std::string_view decimalSeparator);
// The same in the user's notation, as the screen shows it.
QString SecondsToText(bool appendUnit, double rangeSeconds, double seconds);

} // namespace vexa
