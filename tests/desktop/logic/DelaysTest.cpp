#include "desktop/Delays.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vexa;
using Clock = std::chrono::steady_clock;

namespace {

template <typename F>
std::chrono::nanoseconds Timed(F&& f)
{
    const auto start = Clock::now();
    f();
    return Clock::now() - start;
}

} // namespace

TEST(Delays, WaitAtLeastTheTimeLessTwoClockReads)
{
    const auto slack = std::chrono::nanoseconds(2 * ClockReadCostNs());
    EXPECT_GE(ClockReadCostNs(), 0);
    EXPECT_LT(ClockReadCostNs(), 100000) << "a clock read should cost far less than 0.1 ms";

    const auto micro = Timed([] { DelayMicroseconds(700); });
    EXPECT_GE(micro, std::chrono::microseconds(700) - slack);
    EXPECT_LT(micro, std::chrono::milliseconds(200));

    const auto milli = Timed([] { DelayMilliseconds(15); });
    EXPECT_GE(milli, std::chrono::milliseconds(15) - slack);
    EXPECT_LT(milli, std::chrono::milliseconds(500));
}

TEST(Delays, NothingToWaitReturnsAtOnce)
{
    EXPECT_LT(Timed([] { DelayMicroseconds(0); }), std::chrono::milliseconds(5));
    EXPECT_LT(Timed([] { DelayMilliseconds(-10); }), std::chrono::milliseconds(5));
}
