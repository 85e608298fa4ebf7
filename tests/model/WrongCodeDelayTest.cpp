/*
 * Tests TWrongCodeDelay, the wait after each wrong code: it starts at 500 ms, grows by 2 s with
 * each further wrong code up to 30 s, and only a correct code brings it back. A fake clock, whose
 * sleep only advances the time, makes every wait exact and instant. WrongCodeWait enters one wrong
 * code and measures the wait that follows. The last test uses the default constructor on the real
 * steady clock.
 */
#include "model/WrongCodeDelay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace vexa;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// A clock that only moves when the delay sleeps (or the test says so).
struct TFakeTime {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    std::vector<milliseconds> sleeps;

    // The delay reads the time and sleeps only through these two callbacks. Each sleep is recorded
    // and moves `now` by exactly its length, so no test really waits.
    TWrongCodeDelay MakeDelay()
    {
        return TWrongCodeDelay([this] { return now; },
                               [this](milliseconds time) {
                                   sleeps.push_back(time);
                                   now += time;
                               });
    }
};

// Enters one wrong code and waits it out; returns how long the wait took.
milliseconds WrongCodeWait(TWrongCodeDelay& delay, TFakeTime& time)
{
    const auto start = time.now;
    delay.RegisterWrongCode();
    delay.WaitRemaining();
    return std::chrono::duration_cast<milliseconds>(time.now - start);
}

} // namespace

TEST(WrongCodeDelayTest, GrowsByTwoSecondsUpToThirty)
{
    TFakeTime time;
    TWrongCodeDelay delay = time.MakeDelay();
    std::vector<milliseconds> waits;
    for (int attempt = 1; attempt <= 20; ++attempt)
        waits.push_back(WrongCodeWait(delay, time));

    // Attempt n waits 500 + 2000·(n−1) ms: attempt 15 gives 28500, and attempt 16 would give
    // 30500, so it is capped to 30000.
    const struct {
        int attempt;
        milliseconds wait;
    } expected[] = {{1, 500ms}, {2, 2500ms}, {3, 4500ms}, {14, 26500ms}, {15, 28500ms}, {16, 30000ms}, {20, 30000ms}};
    for (const auto& e : expected)
        EXPECT_EQ(waits[static_cast<size_t>(e.attempt - 1)], e.wait) << e.attempt;
    // Each wait has been slept out in full, so nothing is left pending.
    EXPECT_FALSE(delay.Waiting());
}

TEST(WrongCodeDelayTest, OnlyACorrectCodeResetsTheWait)
{
    TFakeTime time;
    TWrongCodeDelay delay = time.MakeDelay();
    // Three wrong codes set the fourth wait to 500 + 3·2000 = 6500 ms.
    for (int i = 0; i < 3; ++i)
        WrongCodeWait(delay, time);
    // A cancelled dialog changes nothing: the next request goes on from here.
    EXPECT_EQ(delay.CurrentDelay(), 6500ms);
    EXPECT_EQ(WrongCodeWait(delay, time), 6500ms);

    // The correct code restarts the sequence at 500 ms, then 2500 ms.
    delay.RegisterCorrectCode();
    EXPECT_EQ(delay.CurrentDelay(), 500ms);
    EXPECT_EQ(WrongCodeWait(delay, time), 500ms);
    EXPECT_EQ(WrongCodeWait(delay, time), 2500ms);
}

TEST(WrongCodeDelayTest, RemainingFollowsTheClockAndWaitsQueueUp)
{
    TFakeTime time;
    TWrongCodeDelay delay = time.MakeDelay();
    EXPECT_EQ(delay.Remaining(), 0ms);
    EXPECT_EQ(delay.RegisterWrongCode(), 500ms);
    EXPECT_TRUE(delay.Waiting());
    time.now += 200ms;
    EXPECT_EQ(delay.Remaining(), 300ms);
    // A second wrong code before the first wait ends waits behind it.
    EXPECT_EQ(delay.RegisterWrongCode(), 2500ms);
    // The queued wait follows the 300 ms left of the first: 300 + 2500 = 2800 ms.
    EXPECT_EQ(delay.Remaining(), 2800ms);
    time.now += 2800ms;
    EXPECT_FALSE(delay.Waiting());
    // The clock has already passed the end of both waits, so WaitRemaining sleeps nothing at all.
    delay.WaitRemaining();
    EXPECT_TRUE(time.sleeps.empty());
}

TEST(WrongCodeDelayTest, WaitsOnTheSteadyClock)
{
    TWrongCodeDelay delay;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(delay.RegisterWrongCode(), 500ms);
    delay.WaitRemaining();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(delay.Remaining(), 0ms);
}
