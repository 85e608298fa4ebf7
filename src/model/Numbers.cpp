#include "model/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vexa {

int64_t RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even.
    return static_cast<int64_t>(std::nearbyint(value));
}

int32_t ToFixed256(double value)
{
    const double scaled = std::nearbyint(value * 256.0);
    if (scaled >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

namespace {

// The scientific text of a value with `decimals` places after the point:
// "d.ddde+XX". The C library's printf would write the decimal separator of
// the locale that Qt takes from the user's environment (a comma under
// de_DE); these conversions never depend on a locale.
std::string ScientificText(double value, int decimals)
{
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    return std::string(buffer, written.ptr);
}

// Decimal digits of |value| with 18 significant digits, and the position of the
// decimal point (number of integer digits; may be zero or negative).
void DecimalDigits(double value, std::string& digits, int& pointPos)
{
    const std::string text = ScientificText(std::fabs(value), 17);
    const size_t e = text.find('e');
    digits.clear();
    for (size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            digits += text[i];
    int exponent = 0;
    if (e != std::string::npos) {
        const char* first = text.data() + e + 1;
        if (*first == '+')
            ++first;
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    pointPos = exponent + 1;
}

} // namespace

std::string FormatFixed(double value, int precision, int decimals)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const bool negative = std::signbit(value);
    std::string digits;
    int pointPos = 0;
    DecimalDigits(value, digits, pointPos);

    if (value != 0 && pointPos > precision) {
        // As printf's "%E" writes it in the C locale: "1.234568E+07".
        std::string text = ScientificText(value, std::max(precision - 1, 0));
        std::replace(text.begin(), text.end(), 'e', 'E');
        return text;
    }

    // Keep the digits up to the earlier of the two limits and round once.
    const int keep = value == 0 ? 0 : std::min(precision, pointPos + decimals);
    std::string kept;
    if (keep > 0) {
        kept = digits.substr(0, static_cast<size_t>(keep));
        const bool roundUp = static_cast<size_t>(keep) < digits.size() && digits[keep] >= '5';
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                ++pointPos;
            }
        }
    } else if (keep == 0 && value != 0 && !digits.empty() && digits[0] >= '5') {
        // Everything lies beyond the last place kept, but rounds up into it.
        // The single kept digit sits at the last decimal place.
        kept = "1";
        pointPos = 1 - decimals;
    }

    // Lay the kept digits out around the decimal point.
    std::string integerPart;
    std::string fraction;
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
        if (i < pointPos)
            integerPart += kept[i];
        else
            fraction += kept[i];
    }
    if (pointPos > static_cast<int>(kept.size()))
        integerPart.append(static_cast<size_t>(pointPos - static_cast<int>(kept.size())), '0');
    if (pointPos < 0)
        fraction.insert(0, static_cast<size_t>(-pointPos), '0');
    if (integerPart.empty())
        integerPart = "0";
    if (static_cast<int>(fraction.size()) < decimals)
        fraction.append(static_cast<size_t>(decimals - static_cast<int>(fraction.size())), '0');
    fraction.resize(static_cast<size_t>(decimals));

    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !allZero) ? "-" : "";
    text += integerPart;
    if (decimals > 0)
        text += '.' + fraction;
    return text;
}

std::string WithDecimalSeparator(std::string pointText, std::string_view decimalSeparator)
{
    if (const size_t point = pointText.find('.'); point != std::string::npos)
        pointText.replace(point, 1, decimalSeparator);
    return pointText;
}

std::string FormatFixed(double value, int precision, int decimals, std::string_view decimalSeparator)
{
    return WithDecimalSeparator(FormatFixed(value, precision, decimals), decimalSeparator);
}

} // namespace vexa
