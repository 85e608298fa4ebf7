// The arithmetic of a voltage-input row.
#include "model/Channel.h"
#include "simulator/panels/InputScaling.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Builds a bare voltage input with only its raw and scaled limits set, and returns the range
// computed from it.
TInputRange RangeOf(int16_t min, int16_t max, int32_t scMin, int32_t scMax)
{
    TChannel channel(ctVIN);
    channel.Min = min;
    channel.Max = max;
    channel.ScaledMin = scMin;
    channel.ScaledMax = scMax;
    return VoltageInputRange(channel);
}

} // namespace

TEST(InputScaling, RawAndMeasuredValues)
{
    // Scaled values count in 1/256, so 100 * 256 is 100.00. Raw 500-4500 maps linearly onto
    // 0-25600. A measured 6400 (25.00) gives 500 + 4000 × 6400 / 25600 = 1500.
    const TInputRange range = RangeOf(500, 4500, 0, 100 * 256);
    EXPECT_EQ(MeasuredOfRaw(range, 4500), 100 * 256);
    EXPECT_EQ(MeasuredOfRaw(range, 500), 0);
    EXPECT_EQ(RawOfMeasured(range, 25 * 256), 1500);
    EXPECT_TRUE(ShowsWholeNumbers(range));
    // Only the scaled span differs between these two cases: 100.00 shows whole numbers, while
    // 10.00 does not.
    EXPECT_FALSE(ShowsWholeNumbers(RangeOf(500, 4500, 0, 10 * 256)));
    EXPECT_TRUE(InScaledRange(range, 100 * 256));
    EXPECT_FALSE(InScaledRange(range, 150 * 256));
    // Reversed scaled limits still bound the check, so 150.00 lies outside 0-100.00 either way.
    EXPECT_FALSE(InScaledRange(RangeOf(500, 4500, 100 * 256, 0), 150 * 256));
    EXPECT_TRUE(IsSymmetric(RangeOf(0, 5000, -50 * 256, 50 * 256)));
}

TEST(InputScaling, ReversedLimitsAreShownInOrderAndTheChannelKeepsThem)
{
    TChannel channel(ctVIN);
    channel.Min = 4500;
    channel.Max = 500;
    channel.ScaledMin = 0;
    channel.ScaledMax = 25600;
    // The range is put in ascending raw order, and the scaled ends swap with it, so raw 500 still
    // pairs with 25600. The channel itself stays unchanged.
    const TInputRange range = VoltageInputRange(channel);
    EXPECT_EQ(range.Min, 500);
    EXPECT_EQ(range.Max, 4500);
    EXPECT_EQ(range.ScMin, 25600);
    EXPECT_EQ(range.ScMax, 0);
    EXPECT_EQ(channel.Min, 4500);
    EXPECT_EQ(channel.ScaledMax, 25600);
}

TEST(InputScaling, AdjustedLimitsWhenTheFirstFlagIsSet)
{
    TChannel channel(ctVIN);
    channel.Min = 0;
    channel.Max = 5000;
    channel.AdjMin = 1000;
    channel.AdjMax = 2000;
    channel.Adjustable[0] = true;
    // With Adjustable[0] set, AdjMin and AdjMax replace Min and Max.
    const TInputRange range = VoltageInputRange(channel);
    EXPECT_EQ(range.Min, 1000);
    EXPECT_EQ(range.Max, 2000);
}

TEST(InputScaling, ZeroSpansNeverDivide)
{
    const TInputRange sameRaw = RangeOf(2000, 2000, 0, 25600);
    // Equal raw limits give the scaled minimum for any raw value, and the raw minimum back,
    // without dividing by the zero span.
    EXPECT_EQ(MeasuredOfRaw(sameRaw, 2000), 0);
    EXPECT_EQ(RawOfMeasured(sameRaw, 25600), 2000);
    const TInputRange sameScaled = RangeOf(0, 5000, 512, 512);
    // Equal scaled limits give that scaled value for any raw value, and raw Min for the reverse.
    EXPECT_EQ(MeasuredOfRaw(sameScaled, 5000), 512);
    EXPECT_EQ(RawOfMeasured(sameScaled, 512), 0);
    // A scaled span under 1.00 still gives nonzero steps, taken from the 5000 mV span.
    const TSliderSteps small = VoltageSliderSteps(RangeOf(0, 5000, 0, 100)); // 0.39 scaled
    EXPECT_EQ(small.TickInterval, 500);
    EXPECT_EQ(small.SingleStep, 50);
}

TEST(InputScaling, SliderSteps)
{
    // 4000 mV over 100.00: 4000 units, outside 900..1900, so the span itself.
    TSliderSteps steps = VoltageSliderSteps(RangeOf(500, 4500, 0, 25600));
    // The tick is a tenth of the units (4000 gives 400), the single step a tenth of the tick, and
    // the page step equals the tick.
    EXPECT_EQ(steps.TickInterval, 400);
    EXPECT_EQ(steps.SingleStep, 40);
    EXPECT_EQ(steps.PageStep, 400);
    // 5000 mV over 300.00: 1666 units.
    steps = VoltageSliderSteps(RangeOf(0, 5000, 0, 300 * 256));
    // Both are rounded down: 1666 / 10 = 166 and 166 / 10 = 16.
    EXPECT_EQ(steps.TickInterval, 166);
    EXPECT_EQ(steps.SingleStep, 16);
    // A tiny span: the steps never fall to 0.
    steps = VoltageSliderSteps(RangeOf(0, 5, 0, 25600));
    // 5 / 10 rounds down to 0, so both steps are raised to 1.
    EXPECT_EQ(steps.SingleStep, 1);
    EXPECT_EQ(steps.PageStep, 1);
}

TEST(InputScaling, FrequencyInputs)
{
    TChannel channel(ctFIN);
    channel.Max = 1000;
    channel.AdjMax = 400;
    channel.ScaledMax = 50 * 256;
    TInputRange range = FrequencyInputRange(channel);
    EXPECT_EQ(range.Min, 0);
    EXPECT_EQ(range.Max, 1000);
    // A frequency input runs from 0 to Max. Raw 200 of 1000 maps to 200 × 12800 / 1000 = 2560
    // (10.00), and the tick is 1000 / 10.
    EXPECT_EQ(FrequencyMeasuredOfRaw(range, 200), 10 * 256);
    EXPECT_EQ(FrequencyRawOfMeasured(range, 10 * 256), 200);
    EXPECT_EQ(FrequencySliderSteps(range).TickInterval, 100);
    channel.Adjustable[0] = true;
    range = FrequencyInputRange(channel);
    // With Adjustable[0] set, AdjMax becomes the upper end.
    EXPECT_EQ(range.Max, 400);
    // No maximum frequency: nothing divides by zero.
    channel.AdjMax = 0;
    range = FrequencyInputRange(channel);
    // AdjMax 0 leaves a zero span, so the measured value stays 0 and the single step is held at 1.
    EXPECT_EQ(FrequencyMeasuredOfRaw(range, 0), 0);
    EXPECT_EQ(FrequencySliderSteps(range).SingleStep, 1);
}
