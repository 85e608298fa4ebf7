#include "ThreadCpuTime.h"

#include "desktop/Delays.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace vexa;
using namespace std::chrono_literals;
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

// A wait lasts at least its time on the clock. How much longer a busy machine
// makes it is the scheduler's; the processor time it spins is the wait's own,
// and a busy wait ends with its time: it never spins for much longer.
TEST(Delays, WaitAtLeastTheTimeLessTwoClockReads)
{
    const auto slack = std::chrono::nanoseconds(2 * ClockReadCostNs());
    EXPECT_GE(ClockReadCostNs(), 0);
    EXPECT_LT(ClockReadCostNs(), 100000) << "a clock read should cost far less than 0.1 ms";

    std::chrono::nanoseconds micro{};
    const auto microCpu = test::ThreadCpuTimeOf([&] { micro = Timed([] { DelayMicroseconds(700); }); });
    EXPECT_GE(micro, 700us - slack);
    EXPECT_LT(microCpu, 200ms);

    std::chrono::nanoseconds milli{};
    const auto milliCpu = test::ThreadCpuTimeOf([&] { milli = Timed([] { DelayMilliseconds(15); }); });
    EXPECT_GE(milli, 15ms - slack);
    EXPECT_LT(milliCpu, 500ms);
}

// Nothing to wait: the call does not spin. (A second's wait taken for the
// negative time would spin for a good part of that second even on a machine
// that lends the thread a third of a processor.)
TEST(Delays, NothingToWaitReturnsAtOnce)
{
    // The clock read's cost is measured once, on first use; not part of a wait.
    ClockReadCostNs();
    EXPECT_LT(test::ThreadCpuTimeOf([] { DelayMicroseconds(0); }), 5ms);
    EXPECT_LT(test::ThreadCpuTimeOf([] { DelayMilliseconds(-1000); }), 5ms);
}
