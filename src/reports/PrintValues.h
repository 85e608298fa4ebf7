#pragma once
// The value texts of the printed channel rows. Every value ends in three blanks
// so that it stands off the right border of its cell.

#include "model/Identities.h"
#include "reports/ReportLocale.h"

#include <cstdint>
#include <string>

namespace vexa {

class TChannel;

// What a value shows when there is none to show: a disabled step, a missing
// module's frequency, a reference to a channel that does not exist.
inline constexpr const char* NoValueText = "-   ";
inline constexpr const char* ValueGap = "   ";

// A 24.8 value with two decimals in the locale's form; FixedValue0 without decimals.
std::string FixedValue(const TReportLocale& locale, int32_t fixed256);
std::string FixedValue0(const TReportLocale& locale, int32_t fixed256);
std::string IntValue(int64_t value);
std::string UnsignedValue(uint32_t value);
// The low eight bits of the value.
std::string ByteValue(uint32_t value);
std::string YesNoValue(bool value);
// The value (fixed) when its enable flag is set, else "No   ".
std::string EnabledValue(const TReportLocale& locale, bool enabled, int32_t fixed256);
// The simulated value (fixed) of a simulated channel, else "No   ".
std::string SimulatedValue(const TReportLocale& locale, const TChannel& channel);
// The true or false text of the simulated value of a simulated channel, else "No   ".
std::string SimulatedStateValue(const TChannel& channel);

} // namespace vexa
