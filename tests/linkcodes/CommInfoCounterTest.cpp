/*
 * Checks TCommInfoCounter at fixed time points. Within the first second a tick yields only the
 * frame text; from then on it also yields the elapsed whole seconds and a rate with one decimal,
 * each text ending in a space. FrameCounted restarts the elapsed time only while the counter is
 * waiting.
 */
#include "link/CommInfoCounter.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace std::chrono_literals;

namespace {

// A fixed base time point; every case adds its offset to it, so the results never depend on the
// real clock.
const TCommInfoCounter::TTimePoint T0{std::chrono::hours(2)};

} // namespace

TEST(CommInfoCounterTest, FirstSecondShowsOnlyTheFrameCount)
{
    TCommInfoCounter counter;
    counter.Start(T0);
    const auto texts = counter.Tick(T0 + 999ms, 12, ".");
    EXPECT_EQ(texts.Frames, "12 ");
    EXPECT_FALSE(texts.Time);
    EXPECT_FALSE(texts.Rate);
}

TEST(CommInfoCounterTest, TimeInWholeSecondsAndRateWithOneDecimal)
{
    // The rate divides by the whole seconds shown: 5 frames after 2999 ms give 5 / 2 = 2.5, 10
    // frames after 3 s give 3.3, and 4,000,000,000 frames over 5,184,000 s (60 days) give 771.6.
    const struct {
        std::chrono::milliseconds after;
        uint32_t frames;
        const char* time;
        const char* rate;
    } cases[] = {
        {1000ms, 7, "1 ", "7.0 "},
        {2999ms, 5, "2 ", "2.5 "},
        {3000ms, 10, "3 ", "3.3 "},
        {std::chrono::hours(24 * 60), 4'000'000'000u, "5184000 ", "771.6 "},
    };
    for (const auto& c : cases) {
        TCommInfoCounter counter;
        counter.Start(T0);
        const auto texts = counter.Tick(T0 + c.after, c.frames, ".");
        ASSERT_TRUE(texts.Time);
        EXPECT_EQ(*texts.Time, c.time);
        EXPECT_EQ(*texts.Rate, c.rate);
    }
}

TEST(CommInfoCounterTest, StatesOfCounting)
{
    TCommInfoCounter counter;
    EXPECT_FALSE(counter.Counting());
    counter.Start(T0);
    EXPECT_TRUE(counter.Counting());
    counter.Wait();
    EXPECT_TRUE(counter.Waiting());
    EXPECT_FALSE(counter.Counting());

    // A frame while waiting restarts the elapsed time from there.
    counter.FrameCounted(T0 + 5s);
    EXPECT_TRUE(counter.Counting());
    EXPECT_FALSE(counter.Waiting());
    EXPECT_EQ(counter.StartTick(), T0 + 5s);
    // A frame while counting changes nothing.
    counter.FrameCounted(T0 + 7s);
    EXPECT_EQ(counter.StartTick(), T0 + 5s);

    counter.Reset(T0 + 9s);
    EXPECT_FALSE(counter.Counting());
    EXPECT_FALSE(counter.Waiting());
    EXPECT_EQ(counter.StartTick(), T0 + 9s);
    // A frame while stopped does not start counting.
    counter.FrameCounted(T0 + 10s);
    EXPECT_FALSE(counter.Counting());
}
