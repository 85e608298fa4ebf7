/*
 * Busy-waits on steady_clock for a span, less the cost of the two clock reads the wait makes. That
 * cost is the average of 1000 back-to-back reads, measured once.
 */
#include "desktop/Delays.h"

#include <chrono>

namespace vexa {

namespace {

using Clock = std::chrono::steady_clock;

int64_t MeasureClockReadCost()
{
    constexpr int Reads = 1000;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    for (int i = 0; i < Reads; ++i)
        last = Clock::now();
    // The elapsed time up to the last read, divided by 1000, in whole nanoseconds.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(last - start).count() / Reads;
}

void BusyWait(std::chrono::nanoseconds wanted)
{
    // Two clock reads (the first and the last) are spent in the wait itself.
    const auto target = wanted - 2 * std::chrono::nanoseconds(ClockReadCostNs());
    // A zero, negative or very short wait returns at once: with a cost of 25 ns, 40 ns gives a
    // target of -10.
    if (target <= std::chrono::nanoseconds::zero())
        return;
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < target) {
    }
}

} // namespace

int64_t ClockReadCostNs()
{
    // A function-local static, so it is measured on the first call only.
    static const int64_t cost = MeasureClockReadCost();
    return cost;
}

void DelayMicroseconds(int64_t microseconds)
{
    BusyWait(std::chrono::microseconds(microseconds));
}

void DelayMilliseconds(int64_t milliseconds)
{
    BusyWait(std::chrono::milliseconds(milliseconds));
}

} // namespace vexa
