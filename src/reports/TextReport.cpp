/*
 * Collects the text report as Windows-1252 bytes. Every writer ends in Text or Line, which convert
 * through Append and then add CR LF, so the encoding and line-ending rules live in one place.
 * Values are formatted by the report's own copy of the locale, or by std::to_string, before that.
 */
#include "reports/TextReport.h"

#include "model/Channel.h"
#include "model/ChannelOwner.h"
#include "model/Codepage.h"
#include "model/CommonTexts.h"

namespace vexa {

std::string ReferenceText(const TChannelOwner* owner, TChannelId id)
{
    const TChannel* channel = FindOwnedChannel(owner, id);
    return channel ? channel->GetDisplayName() : std::string(UnknownChannelText);
}

TTextReport::TTextReport(const TReportLocale& locale)
    : locale_(locale)
{
}

void TTextReport::Append(std::string_view text)
{
    // The text is converted first, so the line-ending scan works on the final bytes.
    const std::string ansi = Utf8ToAnsi(text);
    // A text of several lines (a comment typed here) keeps every line ended by CR LF.
    for (size_t i = 0; i < ansi.size(); ++i) {
        // An LF already preceded by CR is left alone, so "a\r\nb" stays as it is and "a\nb"
        // becomes "a\r\nb". An LF at the very start also gets its CR.
        if (ansi[i] == '\n' && (i == 0 || ansi[i - 1] != '\r'))
            bytes_ += '\r';
        bytes_ += ansi[i];
    }
}

void TTextReport::Line(std::string_view text)
{
    Append(text);
    bytes_ += "\r\n";
}

void TTextReport::Text(std::string_view label, std::string_view value)
{
    Append(label);
    Append(value);
    bytes_ += "\r\n";
}

void TTextReport::Int(std::string_view label, int64_t value) { Text(label, std::to_string(value)); }

void TTextReport::Unsigned(std::string_view label, uint32_t value) { Text(label, std::to_string(value)); }

// This writes upper-case TRUE or FALSE, whereas FalseTrue looks up index 0 or 1 in FalseTrueTexts.
void TTextReport::Bool(std::string_view label, bool value) { Text(label, value ? "TRUE" : "FALSE"); }

void TTextReport::FalseTrue(std::string_view label, bool value) { Text(label, FalseTrueTexts[value ? 1 : 0]); }

void TTextReport::Fixed(std::string_view label, int32_t fixed256) { Text(label, locale_.FixedText(fixed256)); }

void TTextReport::Date(std::string_view label, TDateTime value) { Text(label, locale_.DateTimeText(value)); }

void TTextReport::Ref(std::string_view label, const TChannelOwner* owner, TChannelId id)
{
    Text(label, ReferenceText(owner, id));
}

void TTextReport::Operand(std::string_view label, const TChannelOwner* owner, const TValueRec& operand)
{
    // A constant's Value is written as the raw integer. Any other kind is taken as a channel id
    // and resolved to a display name.
    if (operand.Kind == TValueRec::vkConstant)
        Int(label, operand.Value);
    else
        Ref(label, owner, operand.Value);
}

} // namespace vexa
