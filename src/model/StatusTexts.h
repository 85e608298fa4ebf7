#pragma once
// The texts of channel and module status bytes 0-255, shown for measured values,
// logic objects, log records and module states. Most values have no text.

#include <array>
#include <cstdint>
#include <string>

namespace vexa {

extern const std::array<const char*, 256> StatusTexts;

// The status text, or "Status: " and the number for a status without one
// (also for a value beyond the table).
std::string StatusCodeText(int status);

} // namespace vexa
