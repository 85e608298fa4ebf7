#pragma once
// Short exact waits that keep the thread busy (no sleep, no message
// processing), timed on the monotonic clock. The link times its sends with
// them; the application-code dialog stretches its delay with them.

#include <cstdint>

namespace vexa {

void DelayMicroseconds(int64_t microseconds);
void DelayMilliseconds(int64_t milliseconds);

// The cost of one clock read, measured once on first use, in nanoseconds.
int64_t ClockReadCostNs();

} // namespace vexa
