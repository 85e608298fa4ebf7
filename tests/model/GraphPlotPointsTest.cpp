/*
 * Tests for TGraphInfo::BuildPlotPoints, which condenses the samples of each slot within
 * ViewStart..ViewEnd into PlotPointCount points per slot, written to PlotValues, and to PlotMin
 * and PlotMax when the envelope is asked for. Show sets the globals SampleInterval and
 * PlotPointCount, fills slot 0 and sets the view, and TearDown puts the globals back. Analog slots
 * average their samples and ramp when points outnumber samples. Digital slots round their averages
 * half to even and repeat as steps.
 */
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;

namespace {

// One slot with the given samples, shown from sample 0 over `inView` samples
// at 50 ms on `points` plot points.
class GraphPlotPointsTest : public ::testing::Test {
protected:
    // SampleInterval and PlotPointCount are globals, so they are reset here to keep one test's
    // settings out of the next.
    void TearDown() override
    {
        SampleInterval = 50;
        PlotPointCount = 0;
    }

    void Show(TChannel& channel, const std::vector<float>& samples, int32_t inView, int32_t points)
    {
        SampleInterval = 50;
        PlotPointCount = points;
        graph.Channels[0] = &channel;
        graph.ChannelCount = 1;
        for (size_t i = 0; i < samples.size(); ++i)
            graph.Samples[0].Put(static_cast<int32_t>(i), samples[i]);
        graph.ViewStart = 0;
        // ViewEnd is the view's last millisecond: 8 samples at 50 ms give a view of 0..399.
        graph.ViewEnd = inView * 50 - 1;
    }
    std::vector<float> Values(const TSingleList& list) const
    {
        // Copies the list's Count() floats so that EXPECT_EQ compares whole sequences.
        return std::vector<float>(list.Data(), list.Data() + list.Count());
    }
    // Points of one value each: value, minimum and maximum alike.
    void ExpectFlatPoints(const std::vector<float>& expected) const
    {
        EXPECT_EQ(Values(graph.PlotValues[0]), expected);
        EXPECT_EQ(Values(graph.PlotMin[0]), expected);
        EXPECT_EQ(Values(graph.PlotMax[0]), expected);
    }

    TChannel analog{ctVIN};
    TChannel digital{ctDIN};
    TGraphInfo graph;
};

TEST_F(GraphPlotPointsTest, AnalogPointsAverageTheirSamplesWithTheirRangeAsEnvelope)
{
    Show(analog, {1, 3, 2, 2, 0, 9, 4, 4}, 8, 4);
    graph.BuildPlotPoints(true);
    // 8 samples on 4 points take two each: (1,3) averages 2 with range 1..3, (2,2) gives 2, (0,9)
    // gives 4.5 with range 0..9, and (4,4) gives 4.
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{2, 2, 4.5f, 4}));
    EXPECT_EQ(Values(graph.PlotMin[0]), (std::vector<float>{1, 2, 0, 4}));
    EXPECT_EQ(Values(graph.PlotMax[0]), (std::vector<float>{3, 2, 9, 4}));
}

TEST_F(GraphPlotPointsTest, UnevenGroupsFollowTheRoundedBoundaries)
{
    // 5 samples on 2 points: boundaries round(2.5) = 2 (half to even), so
    // the points take samples 0-1 and 2-4.
    Show(analog, {2, 4, 6, 8, 10}, 5, 2);
    graph.BuildPlotPoints(false);
    // The groups {2,4} and {6,8,10} average 3 and 8.
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{3, 8}));
}

TEST_F(GraphPlotPointsTest, DigitalAveragesRoundHalfToEven)
{
    Show(digital, {0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0}, 12, 3);
    // 12 samples on 3 points take four each, and the envelope of each group is 0..1.
    graph.BuildPlotPoints(true);
    // Averages 0.75, 0.25 and 0.75; and 0.5 rounds to 0 below.
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{1, 0, 1}));
    EXPECT_EQ(Values(graph.PlotMin[0]), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Values(graph.PlotMax[0]), (std::vector<float>{1, 1, 1}));

    Show(digital, {0, 1, 1, 0}, 4, 2);
    // The groups {0,1} and {1,0} both average 0.5, which rounds to the even 0.
    graph.BuildPlotPoints(false);
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{0, 0}));
}

TEST_F(GraphPlotPointsTest, DigitalSamplesSpreadAsSteps)
{
    Show(digital, {1, 0, 1, 1}, 4, 10);
    // round(2.5) = 2 and round(7.5) = 8, so sample 0 fills points 0-1, sample 1 points 2-4, sample
    // 2 points 5-7 and sample 3 points 8-9.
    graph.BuildPlotPoints(true);
    // Sample n covers points round(2.5 n) .. round(2.5 (n + 1)) - 1.
    ExpectFlatPoints({1, 1, 0, 0, 0, 1, 1, 1, 1, 1});
}

TEST_F(GraphPlotPointsTest, AnalogSamplesRampFromThePreviousSample)
{
    Show(analog, {4, 8, 0}, 3, 6);
    graph.BuildPlotPoints(true);
    // With two points per sample, each sample starts at the previous sample's value and steps
    // towards its own: sample 1 gives 4 then 6, and sample 2 gives 8 then 4. Sample 0 has no
    // predecessor, so it holds 4.
    ExpectFlatPoints({4, 4, 4, 6, 8, 4});
}

TEST_F(GraphPlotPointsTest, AViewOfOneSampleDoesNothing)
{
    Show(analog, {4, 8, 0}, 1, 6);
    graph.BuildPlotPoints(true);
    // With one sample in view there is nothing to condense, so the lists keep their count of 0.
    EXPECT_EQ(graph.PlotValues[0].Count(), 0);
    EXPECT_EQ(graph.PlotMin[0].Count(), 0);
}

TEST_F(GraphPlotPointsTest, WithoutEnvelopeTheRangesAreLeftAlone)
{
    Show(analog, {1, 3, 5, 7}, 4, 2);
    graph.BuildPlotPoints(false);
    // Without the envelope, PlotMin and PlotMax keep the count of 0 they started with.
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{2, 6}));
    EXPECT_EQ(graph.PlotMin[0].Count(), 0);
    EXPECT_EQ(graph.PlotMax[0].Count(), 0);
}

TEST_F(GraphPlotPointsTest, TheViewStartsAtItsFirstSample)
{
    Show(analog, {9, 9, 1, 3, 5, 7}, 4, 2);
    // At 50 ms the view 100..299 covers samples 2 to 5, so the leading 9s are skipped and the
    // points are {1,3} and {5,7}.
    graph.ViewStart = 100;
    graph.ViewEnd = 299;
    graph.BuildPlotPoints(true);
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{2, 6}));
    EXPECT_EQ(Values(graph.PlotMax[0]), (std::vector<float>{3, 7}));
}

TEST_F(GraphPlotPointsTest, AViewBeyondTheLogHoldsItsLastSample)
{
    Show(analog, {2, 4}, 8, 4);
    graph.BuildPlotPoints(true);
    // The first point averages 2 and 4; the points past the two logged samples repeat the last
    // value, 4.
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{3, 4, 4, 4}));
    EXPECT_EQ(Values(graph.PlotMin[0]), (std::vector<float>{2, 4, 4, 4}));
}

TEST_F(GraphPlotPointsTest, EverySlotBelowTheCountGetsItsPoints)
{
    Show(analog, {1, 1, 3, 3}, 4, 2);
    graph.Channels[1] = &digital;
    graph.ChannelCount = 2;
    for (int i = 0; i < 4; ++i)
        graph.Samples[1].Put(i, i < 2 ? 0.0f : 1.0f);
    graph.BuildPlotPoints(false);
    EXPECT_EQ(Values(graph.PlotValues[0]), (std::vector<float>{1, 3}));
    EXPECT_EQ(Values(graph.PlotValues[1]), (std::vector<float>{0, 1}));
    // Slot 2 lies at ChannelCount, so it gets no points.
    EXPECT_EQ(graph.PlotValues[2].Count(), 0);
}

} // namespace
