#pragma once
// The rules of the validated number edits, without any widget: how an edit's
// text is read, which range it must meet, the message when it does not, and
// the text written back for an accepted value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// A whole number: blanks around it, an optional sign and decimal digits. The
// number must fit a signed 32-bit integer, or a signed 64-bit one when wide.
std::optional<int64_t> ParseIntegerText(std::string_view text, bool wide);
// A finite decimal number with '.' as separator and an optional exponent.
std::optional<double> ParseDecimalText(std::string_view text);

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
EditVerdict<int32_t> CheckFixedEditText(std::string_view text, int32_t min, int32_t max, std::string_view caption);
// A single-precision number within min..max and within +-32000.
EditVerdict<float> CheckSingleEditText(std::string_view text, float min, float max, std::string_view caption);

// The texts written back into an edit for an accepted value.
std::string FixedEditText(int32_t value);  // value / 256 with two decimals
std::string SingleEditText(float value);   // two decimals

// Largest magnitude of the fixed and single edits.
inline constexpr double DecimalEditLimit = 32000.0;

} // namespace vexa
