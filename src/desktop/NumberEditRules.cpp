/*
 * Reads edit texts as whole or decimal numbers and checks them against ranges, answering an
 * EditVerdict with the value or a message. Both parsers trim blanks, take one sign and hand the
 * rest to std::from_chars, which must consume all of it. The decimal parser first maps the
 * notation's separator to '.'. The fixed and single checks first compare the text with the one
 * written for the shown value, so an untouched field keeps its exact value.
 */
#include "desktop/NumberEditRules.h"

#include "model/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace vexa {

namespace {

std::string_view Trimmed(std::string_view text)
{
    // Only space and tab count; any other white space stays in and makes the text invalid.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Removes a leading sign; returns true for '-'.
bool TakeSign(std::string_view& text)
{
    // One sign only; callers refuse a second one, as in "--5" or "+-5".
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// One to three digits, a point and exactly three digits: a thousands group
// where the point groups thousands.
bool ReadsAsThousandsGroup(std::string_view text)
{
    // Called only for texts holding a '.', where whole and fraction split at the first one:
    // "2.500" gives 2 and 500, which is true, while "2.50" and "1234.567" give false.
    const size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    return !whole.empty() && whole.size() <= 3 && fraction.size() == 3 && digits(whole) && digits(fraction);
}

template <typename T>
EditVerdict<T> Refused(std::string message)
{
    EditVerdict<T> verdict;
    verdict.message = std::move(message);
    return verdict;
}

template <typename T>
EditVerdict<T> Accepted(T value)
{
    EditVerdict<T> verdict;
    verdict.valid = true;
    verdict.value = value;
    return verdict;
}

} // namespace

std::optional<int64_t> ParseIntegerText(std::string_view text, bool wide)
{
    text = Trimmed(text);
    const bool negative = TakeSign(text);
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    // Read the magnitude unsigned, so the most negative number fits too.
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // A trailing character ("12a") or a magnitude beyond 64 bits makes from_chars fail here.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const uint64_t maxPositive = wide ? uint64_t(std::numeric_limits<int64_t>::max())
                                      : uint64_t(std::numeric_limits<int32_t>::max());
    // For 32 bits, 2147483647 is the top positive value, and a minus allows one more, 2147483648.
    if (magnitude > maxPositive + (negative ? 1 : 0))
        return std::nullopt;
    if (!negative)
        return static_cast<int64_t>(magnitude);
    // The most negative value is built directly, since negating 2^63 as int64_t would overflow.
    return magnitude == maxPositive + 1 ? (wide ? std::numeric_limits<int64_t>::min()
                                                : int64_t(std::numeric_limits<int32_t>::min()))
                                        : -static_cast<int64_t>(magnitude);
}

std::optional<double> ParseDecimalText(std::string_view text, const TDecimalNotation& notation)
{
    text = Trimmed(text);
    const bool negative = TakeSign(text);
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    std::string pointText(text);
    const std::string& separator = notation.DecimalSeparator;
    if (!separator.empty() && separator != ".") {
        const size_t own = pointText.find(separator);
        const bool hasPoint = pointText.find('.') != std::string::npos;
        if (own != std::string::npos) {
            // Both separators in one text are refused, for example "1.234,5" with a comma
            // separator.
            if (hasPoint)
                return std::nullopt;
            // Only the first separator is replaced; a second one stays and stops from_chars, so
            // "1,2,3" is refused.
            pointText.replace(own, separator.size(), ".");
        } else if (hasPoint && notation.GroupSeparator == "." && ReadsAsThousandsGroup(pointText)) {
            // With "," as the separator and "." for grouping, "2.500" is refused while "2.5" is
            // read as 2.5.
            return std::nullopt;
        }
    }
    double value = 0;
    const char* const first = pointText.data();
    const char* const last = first + pointText.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The general format takes exponents. "1e400" fails as out of range, and inf or nan are
    // refused by isfinite.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::string NotValidMessage(std::string_view caption)
{
    return std::string(caption) + " is not valid.";
}

std::string OutOfRangeMessage(std::string_view caption, std::string_view low, std::string_view high)
{
    return std::string(caption) + " is out of range. Must be within the range " + std::string(low) + " - "
         + std::string(high) + ".";
}

EditVerdict<int64_t> CheckIntegerEditText(std::string_view text, int64_t min, int64_t max, std::string_view caption,
                                          bool wide)
{
    const std::optional<int64_t> value = ParseIntegerText(text, wide);
    if (!value)
        return Refused<int64_t>(NotValidMessage(caption));
    // Limits are swapped only after parsing, so an unreadable text gets the not-valid message
    // whatever they are.
    if (max < min)
        std::swap(min, max);
    if (*value < min || *value > max)
        return Refused<int64_t>(OutOfRangeMessage(caption, std::to_string(min), std::to_string(max)));
    return Accepted(*value);
}

EditVerdict<int32_t> CheckFixedEditText(std::string_view text, std::optional<int32_t> shown, int32_t min, int32_t max,
                                        std::string_view caption, const TDecimalNotation& notation)
{
    const std::string& separator = notation.DecimalSeparator;
    if (max < min)
        std::swap(min, max);
    const auto outOfRange = [&] {
        return Refused<int32_t>(OutOfRangeMessage(caption, FixedEditText(min, separator), FixedEditText(max, separator)));
    };
    int32_t fixed = 0;
    // The comparison is exact and untrimmed. Example: shown 60000 (234.375) writes "234.38", and
    // that text keeps 60000. By contrast, "234.380" is parsed to 60001.28 and rounded to 60001.
    if (shown && text == FixedEditText(*shown, separator)) {
        fixed = *shown;
        if (std::fabs(FromFixed256(fixed)) > DecimalEditLimit)
            return outOfRange();
    } else {
        const std::optional<double> value = ParseDecimalText(text, notation);
        if (!value)
            return Refused<int32_t>(NotValidMessage(caption));
        if (std::fabs(*value) > DecimalEditLimit)
            return outOfRange();
        // Scaled to 24.8 units before rounding, so 1.5 becomes 384; the limit check above keeps
        // the product far inside int32_t.
        fixed = static_cast<int32_t>(RoundHalfEven(*value * 256.0));
    }
    if (fixed < min || fixed > max)
        return outOfRange();
    return Accepted(fixed);
}

EditVerdict<float> CheckSingleEditText(std::string_view text, std::optional<float> shown, float min, float max,
                                       std::string_view caption, const TDecimalNotation& notation, int decimals)
{
    const std::string& separator = notation.DecimalSeparator;
    double value = 0;
    // The shown float is taken exactly, widened to double.
    if (shown && text == SingleEditText(*shown, separator, decimals)) {
        value = *shown;
    } else {
        const std::optional<double> typed = ParseDecimalText(text, notation);
        if (!typed)
            return Refused<float>(NotValidMessage(caption));
        value = *typed;
    }
    if (max < min)
        std::swap(min, max);
    if (std::fabs(value) > DecimalEditLimit || value < min || value > max)
        return Refused<float>(OutOfRangeMessage(caption, SingleEditText(min, separator), SingleEditText(max, separator)));
    return Accepted(static_cast<float>(value));
}

std::string FixedEditText(int32_t value, std::string_view decimalSeparator)
{
    // FromFixed256 turns the 24.8 value back into a decimal, which is written with two decimals.
    return FormatFixed(FromFixed256(value), 7, 2, decimalSeparator);
}

std::string SingleEditText(float value, std::string_view decimalSeparator, int decimals)
{
    return FormatFixed(value, 7, decimals, decimalSeparator);
}

} // namespace vexa
