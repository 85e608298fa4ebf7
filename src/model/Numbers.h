#pragma once
// Number helpers: rounding of scaled values and the fixed-point number texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

// Rounds to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);
// A value in 1/256 units from a real number (half to even), clamped to 32 bits.
int32_t ToFixed256(double value);
inline double FromFixed256(int32_t value) { return value / 256.0; }

// The fixed-point text of a number: rounded once, half away from zero, to
// `decimals` places or to `precision` significant digits, whichever keeps fewer
// digits, then written with exactly `decimals` places and '.' as separator
// ("99.996" -> "100.00"). A number with more integer digits than `precision`
// is written in scientific notation.
std::string FormatFixed(double value, int precision = 7, int decimals = 2);

// A number text written with '.' (as FormatFixed writes it) in the form a user
// reads: its point replaced by the given decimal separator ("2.50" -> "2,50").
// Files and the wire keep the point.
std::string WithDecimalSeparator(std::string pointText, std::string_view decimalSeparator);
// FormatFixed's text as a user reads it, with the given decimal separator.
std::string FormatFixed(double value, int precision, int decimals, std::string_view decimalSeparator);

} // namespace vexa
