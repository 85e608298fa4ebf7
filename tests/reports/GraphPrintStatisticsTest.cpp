// The statistics of the printed graph over small logs: the values between the
// cursors, the rise or fall time, and what stays empty when the cursors or the
// log give nothing to measure; the view's end stops none of them.

#include "reports/GraphPrintStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vexa;

namespace {

// A log of the given samples at 100 ms, window 0 .. 1000 ms.
TCursorStatisticsInput Input(const std::vector<float>& samples, int64_t left, int64_t right)
{
    TCursorStatisticsInput input;
    input.T1 = left;
    input.T2 = right;
    input.S = 0;
    input.E = 1000;
    input.SampleInterval = 100;
    input.LastIndex = static_cast<int64_t>(samples.size()) - 1;
    input.Sample = [samples](int64_t k) { return samples.at(static_cast<size_t>(k)); };
    return input;
}

} // namespace

TEST(GraphPrintStatisticsTest, RampRisesFromFirstMinimumToFirstMaximum)
{
    // Minimum first at 1 (index 1), maximum first at index 5 (then held).
    const auto stat = ComputeGraphPrintStatistics(Input({2, 1, 1, 3, 4, 6, 6, 5}, 0, 700));
    EXPECT_EQ(*stat.LeftValue, 2.0f);
    EXPECT_EQ(*stat.RightValue, 5.0f);
    EXPECT_EQ(*stat.Min, 1.0f);
    EXPECT_EQ(*stat.Max, 6.0f);
    EXPECT_DOUBLE_EQ(*stat.PeakToPeak, 5.0);
    EXPECT_DOUBLE_EQ(*stat.Mean, 28.0 / 8);
    EXPECT_NEAR(*stat.Rms, std::sqrt((4 + 1 + 1 + 9 + 16 + 36 + 36 + 25) / 8.0), 1e-9);
    EXPECT_EQ(stat.TimeLabel, "Rise time:");
    EXPECT_DOUBLE_EQ(*stat.TimeSeconds, 0.4);
}

TEST(GraphPrintStatisticsTest, ConstantFallsInNoTime)
{
    const auto stat = ComputeGraphPrintStatistics(Input({3, 3, 3, 3, 3}, 100, 300));
    EXPECT_DOUBLE_EQ(*stat.PeakToPeak, 0.0);
    EXPECT_EQ(stat.TimeLabel, "Fall time:");
    EXPECT_DOUBLE_EQ(*stat.TimeSeconds, 0.0);
}

TEST(GraphPrintStatisticsTest, EmptyValuesWhereNothingIsMeasured)
{
    struct TCase {
        const char* name;
        TCursorStatisticsInput input;
        bool left, right, values;
        const char* label;
    };
    TCursorStatisticsInput noInterval = Input({1, 2, 3}, 0, 200);
    noInterval.SampleInterval = 0;
    TCursorStatisticsInput shifted = Input({1, 2, 3, 4, 5}, 100, 300);
    shifted.S = 200;
    const TCase cases[] = {
        // The left cursor before the window: "Rise time:" alone and the right value.
        {"left outside", shifted, false, true, false, "Rise time:"},
        // The right cursor before the left: both values, nothing between them.
        {"right before left", Input({1, 2, 3, 4}, 300, 100), true, true, false, ""},
        // The right cursor past the logged samples: the logged ones count, no right value.
        {"right past samples", Input({1, 2, 3}, 0, 900), true, false, true, "Rise time:"},
        // The left cursor past the logged samples: nothing.
        {"left past samples", Input({1, 2, 3}, 500, 900), false, false, false, ""},
        // Without a sample interval no sample has a time.
        {"interval 0", noInterval, false, false, false, ""},
    };
    for (const TCase& c : cases) {
        const auto stat = ComputeGraphPrintStatistics(c.input);
        EXPECT_EQ(stat.LeftValue.has_value(), c.left) << c.name;
        EXPECT_EQ(stat.RightValue.has_value(), c.right) << c.name;
        EXPECT_EQ(stat.Min.has_value(), c.values) << c.name;
        EXPECT_EQ(stat.Max.has_value(), c.values) << c.name;
        EXPECT_EQ(stat.PeakToPeak.has_value(), c.values) << c.name;
        EXPECT_EQ(stat.Mean.has_value(), c.values) << c.name;
        EXPECT_EQ(stat.Rms.has_value(), c.values) << c.name;
        EXPECT_EQ(stat.TimeSeconds.has_value(), c.values) << c.name;
        EXPECT_EQ(stat.TimeLabel, c.label) << c.name;
    }
}

TEST(GraphPrintStatisticsTest, TheWindowsEndStopsNothing)
{
    // The window ends at 0.6 s; the cursors stand at 0.1 s and 1.1 s.
    TCursorStatisticsInput input = Input({5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}, 100, 1100);
    input.E = 600;
    const auto stat = ComputeGraphPrintStatistics(input);
    EXPECT_EQ(stat.RightValue, 12.0f);
    EXPECT_EQ(stat.Min, 1.0f);
    EXPECT_EQ(stat.Max, 12.0f);
    EXPECT_DOUBLE_EQ(*stat.Mean, 73.0 / 11);
    EXPECT_EQ(stat.TimeLabel, "Rise time:");
    EXPECT_DOUBLE_EQ(*stat.TimeSeconds, 1.0);
}
