#pragma once
// The one clock of the CAN layer: frame stamps and the interface's time are
// both read from it, in 100 ns units.

#include <chrono>
#include <cstdint>

namespace vexa {

// 100 ns ticks of the steady clock since an arbitrary start.
inline uint64_t CanClockNow()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
}

} // namespace vexa
