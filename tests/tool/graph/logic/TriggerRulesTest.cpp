// The trigger page's rules without widgets: the stop time shown and read back,
// the enabled states of its controls, the trigger slot after unchecking, and
// the stop timer's deadline beyond what one timer interval holds.

#include "tool/graph/StopTimerDeadline.h"
#include "tool/graph/TriggerRules.h"

#include <gtest/gtest.h>

using namespace vexa;

// Checks the trigger page's rules as plain functions, with tables of inputs and expected outputs
// and with single calls. StopTimeDisplay picks the unit a stop time in seconds is shown in, and
// StopTimeSeconds turns a number and unit back into seconds. TriggerControlStates maps the handler
// inputs to the enabled states of the controls, and TriggerSlotAfterUncheck gives the trigger slot
// left after a slot is unchecked. A local TStopTimerDeadline is armed, asked with current times in
// milliseconds, and disarmed. Each test depends only on its own arguments.
TEST(TriggerRulesTest, StopTimeIsShownInItsUnit)
{
    const struct {
        float seconds;
        double number;
        TStopTimeUnit unit;
    } cases[] = {
        {59, 59.0, stuSeconds},  {90, 1.5, stuMinutes},  {7200, 2.0, stuHours},
        {60, 1.0, stuMinutes},   {3599, 3599.0 / 60, stuMinutes}, {3600, 1.0, stuHours},
        {0, 0.0, stuSeconds},
    };
    for (const auto& c : cases) {
        const TStopTimeDisplay shown = StopTimeDisplay(c.seconds);
        // The seconds are streamed into the failure message, so a failing row names itself; the
        // 3599 row, for example, must show 59.98 minutes, not 1 hour.
        EXPECT_DOUBLE_EQ(shown.Number, c.number) << c.seconds;
        EXPECT_EQ(shown.Unit, c.unit) << c.seconds;
    }
}

TEST(TriggerRulesTest, StopTimeIsReadInItsUnit)
{
    EXPECT_EQ(StopTimeSeconds(2, stuMinutes), 120.0f);
    EXPECT_EQ(StopTimeSeconds(2, stuSeconds), 2.0f);
    EXPECT_EQ(StopTimeSeconds(1.5f, stuHours), 5400.0f);
    // 32000 hours is 115,200,000 seconds, which a float holds exactly, so an exact comparison is
    // fair.
    EXPECT_EQ(StopTimeSeconds(32000, stuHours), 32000.0f * 3600.0f);
}

TEST(TriggerRulesTest, EnabledStatesFollowTheHandlers)
{
    // Measuring, channels, page shown, trigger checked, start slope, stop slope, stop after.
    const struct {
        const char* name;
        TTriggerInputs in;
        TTriggerControlStates out;
    } cases[] = {
        {"measuring", {true, true, true, true, 1, 1, false}, {}},
        {"no channels", {false, false, true, true, 1, 1, false}, {}},
        {"away from the page", {false, true, false, true, 1, 1, false}, {true, false, false, false, false, false, false, false}},
        {"not the trigger channel", {false, true, true, false, 1, 1, true}, {true, false, false, false, false, false, false, false}},
        {"no slopes", {false, true, true, true, 0, 0, false}, {true, true, false, true, false, true, false, false}},
        {"no slope selected", {false, true, true, true, -1, -1, false}, {true, true, false, true, false, true, false, false}},
        {"both slopes", {false, true, true, true, 1, 2, false}, {true, true, true, true, true, true, false, false}},
        {"stop after", {false, true, true, true, 2, 1, true}, {true, true, true, false, false, true, true, true}},
        {"stop after, no start slope", {false, true, true, true, 0, 0, true}, {true, true, false, false, false, true, true, true}},
    };
    // Each row is compared as a whole struct and named in the message when it fails.
    for (const auto& c : cases)
        EXPECT_EQ(TriggerControlStates(c.in), c.out) << c.name;
    // The all-disabled state equals a value-initialized one, the same value expected while
    // measuring and without channels.
    EXPECT_EQ(DisabledTriggerControls(), TTriggerControlStates{});
}

TEST(TriggerRulesTest, UncheckingClearsOnlyTheTriggerSlot)
{
    // The first argument is the trigger slot and the second is the slot being unchecked: only
    // unchecking slot 3 itself clears trigger slot 3.
    EXPECT_EQ(TriggerSlotAfterUncheck(3, 3), -1);
    EXPECT_EQ(TriggerSlotAfterUncheck(3, 5), 3);
    // With no trigger slot (-1), unchecking any slot leaves none.
    EXPECT_EQ(TriggerSlotAfterUncheck(-1, 0), -1);
}

TEST(TriggerRulesTest, StopDeadlineReachesFarBeyondOneTimerInterval)
{
    // One hour in milliseconds, 3,600,000; 1000 hours is 3.6e9 ms, more than a signed 32-bit
    // interval holds.
    constexpr int64_t Hour = 3600LL * 1000;
    constexpr int64_t Start = 5'000;
    TStopTimerDeadline deadline;
    EXPECT_FALSE(deadline.Armed());
    deadline.Arm(Start, 1000 * Hour);
    EXPECT_TRUE(deadline.Armed());
    // 2^31 - 1 ms, about 24.8 days: a 32-bit timer would have fired here.
    const int64_t wrapped = Start + 2'147'483'647;
    EXPECT_FALSE(deadline.Expired(wrapped));
    // Far from the deadline, each wait is capped at one step, so a long stop time is reached in
    // several timer rounds.
    EXPECT_EQ(deadline.NextWaitMs(Start), TStopTimerDeadline::MaxStepMs);
    EXPECT_LE(deadline.NextWaitMs(wrapped), TStopTimerDeadline::MaxStepMs);
    EXPECT_FALSE(deadline.Expired(Start + 1000 * Hour - 1));
    // One millisecond before the deadline, the wait is exactly what is left.
    EXPECT_EQ(deadline.NextWaitMs(Start + 1000 * Hour - 1), 1);
    EXPECT_TRUE(deadline.Expired(Start + 1000 * Hour));
    // Past the deadline the wait is 0, never negative.
    EXPECT_EQ(deadline.NextWaitMs(Start + 1000 * Hour + 7), 0);
    deadline.Disarm();
    // A disarmed deadline never expires, even long after its old end.
    EXPECT_FALSE(deadline.Expired(Start + 2000 * Hour));
}
