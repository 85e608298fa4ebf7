#pragma once
// The rules of the validated number edits, without any widget: how an edit's
// text is read, which range it must meet, the message when it does not, and
// the text written back for an accepted value. Decimal numbers are shown and
// read in the user's notation (its decimal separator); files and the wire never
// see these texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// A whole number: blanks around it, an optional sign and decimal digits. The
// number must fit a signed 32-bit integer, or a signed 64-bit one when wide.
std::optional<int64_t> ParseIntegerText(std::string_view text, bool wide);
// How the user's locale writes decimal numbers: the decimal separator the
// edits show and read, and the thousands separator, which they neither write
// nor read.
struct TDecimalNotation {
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
};

// A finite decimal number with an optional exponent. Its separator is the
// notation's; '.' is taken as well unless the notation groups thousands with
// '.' and the text reads as such a group ("2.500" in German is two thousand
// five hundred: refused, never read as 2.5). A text with both separators is
// refused.
std::optional<double> ParseDecimalText(std::string_view text, const TDecimalNotation& notation);

std::string NotValidMessage(std::string_view caption);
std::string OutOfRangeMessage(std::string_view caption, std::string_view low, std::string_view high);

template <typename T>
struct EditVerdict {
    bool valid = false;
    T value{};            // the accepted value
    std::string message;  // why the text was refused
};

// A whole number within min..max (the limits are swapped when max < min).
EditVerdict<int64_t> CheckIntegerEditText(std::string_view text, int64_t min, int64_t max, std::string_view caption,
                                          bool wide = false);
// A decimal number held as 24.8 fixed point (value * 256); min and max are
// 24.8 as well. Beyond +-32000 it is out of range whatever the limits.
// shown: the value the edit was given. A text that is still the one written
// for it (FixedEditText) stands for that value exactly, so a field the user did
// not edit keeps the decimals it does not show (234.375 shown as "234.38").
// The range is checked either way; the bounds in the message are written in
// the notation.
EditVerdict<int32_t> CheckFixedEditText(std::string_view text, std::optional<int32_t> shown, int32_t min, int32_t max,
                                        std::string_view caption, const TDecimalNotation& notation);
// A single-precision number within min..max and within +-32000; shown as above,
// with the given number of decimals.
EditVerdict<float> CheckSingleEditText(std::string_view text, std::optional<float> shown, float min, float max,
                                       std::string_view caption, const TDecimalNotation& notation, int decimals = 2);

// The texts written into an edit for a value, with the given decimal separator.
std::string FixedEditText(int32_t value, std::string_view decimalSeparator);  // value / 256 with two decimals
std::string SingleEditText(float value, std::string_view decimalSeparator, int decimals = 2);

// Largest magnitude of the fixed and single edits.
inline constexpr double DecimalEditLimit = 32000.0;

} // namespace vexa
