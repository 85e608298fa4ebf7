/*
 * Builds the cell texts of printed channel rows. Each number is formatted by the locale or
 * std::to_string and then gets ValueGap appended, and the flag helpers fall back on
 * YesNoValue(false) when the flag is off.
 */
#include "reports/PrintValues.h"

#include "model/Channel.h"

namespace vexa {

std::string FixedValue(const TReportLocale& locale, int32_t fixed256)
{
    return locale.FixedText(fixed256) + ValueGap;
}

std::string FixedValue0(const TReportLocale& locale, int32_t fixed256)
{
    return locale.FixedText(fixed256, 0) + ValueGap;
}

std::string IntValue(int64_t value) { return std::to_string(value) + ValueGap; }

std::string UnsignedValue(uint32_t value) { return std::to_string(value) + ValueGap; }

// Only the low byte is printed: 0x1FF becomes "255   ".
std::string ByteValue(uint32_t value) { return std::to_string(value & 0xFFu) + ValueGap; }

std::string YesNoValue(bool value) { return value ? "Yes   " : "No   "; }

std::string EnabledValue(const TReportLocale& locale, bool enabled, int32_t fixed256)
{
    return enabled ? FixedValue(locale, fixed256) : YesNoValue(false);
}

std::string SimulatedValue(const TReportLocale& locale, const TChannel& channel)
{
    return EnabledValue(locale, channel.Simulated, channel.SimValue);
}

std::string SimulatedStateValue(const TChannel& channel)
{
    if (!channel.Simulated)
        return YesNoValue(false);
    // Any nonzero SimValue counts as true, so 1 and 256 both pick the true text.
    return (channel.SimValue != 0 ? channel.GetTrueText() : channel.GetFalseText()) + ValueGap;
}

} // namespace vexa
