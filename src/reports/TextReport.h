#pragma once
// TTextReport: the text report being written. It collects the lines in
// Windows-1252, each ended by carriage return and line feed (the lines of a
// text of several lines too), and writes the values in the report's forms:
// "label=value" with the value as text, signed or unsigned number, TRUE/FALSE,
// False/True, fixed point or date in the user's locale, a channel reference or
// a constant-or-channel operand.

#include "model/DateTime.h"
#include "model/Identities.h"
#include "model/ValueRec.h"
#include "reports/ReportLocale.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TChannelOwner;

// The text of a reference to a channel that does not exist.
inline constexpr const char* UnknownChannelText = "Unknown";
// The text of a stored value outside the table it is looked up in.
inline constexpr const char* OutOfTableText = "?";

class TTextReport {
public:
    explicit TTextReport(const TReportLocale& locale);

    // One line, as it stands.
    void Line(std::string_view text);
    // label, then the value as it stands.
    void Text(std::string_view label, std::string_view value);
    void Int(std::string_view label, int64_t value);
    void Unsigned(std::string_view label, uint32_t value);
    // "TRUE" or "FALSE".
    void Bool(std::string_view label, bool value);
    // "True" or "False".
    void FalseTrue(std::string_view label, bool value);
    // A 24.8 value in the locale's form.
    void Fixed(std::string_view label, int32_t fixed256);
    void Date(std::string_view label, TDateTime value);
    // The display name of the channel with that id in the owner (the current
    // application without one), or "Unknown".
    void Ref(std::string_view label, const TChannelOwner* owner, TChannelId id);
    // A constant as its stored number (not divided by 256), a channel as Ref.
    void Operand(std::string_view label, const TChannelOwner* owner, const TValueRec& operand);

    const TReportLocale& Locale() const { return locale_; }
    // The report so far, in Windows-1252.
    const std::string& Bytes() const { return bytes_; }

private:
    // The text in Windows-1252, a line feed inside it preceded by a carriage return.
    void Append(std::string_view text);

    TReportLocale locale_;
    std::string bytes_;
};

// The display name of the channel, or "Unknown" when there is no such channel.
std::string ReferenceText(const TChannelOwner* owner, TChannelId id);

// The entry of a table of texts, "?" for an index outside it.
template <class Table>
const char* TableText(const Table& table, size_t index)
{
    return index < table.size() ? table[index] : OutOfTableText;
}

} // namespace vexa
