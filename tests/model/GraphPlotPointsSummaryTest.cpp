// Plot points of many samples each come from the slots' block summaries: they
// must be those of the rule (the samples round(g f) .. round((g + 1) f) - 1 of
// point g, an index outside the log reading its end sample), and never those of
// samples that have changed since.

#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

using namespace vexa;

namespace {

struct TPoint {
    float Value;
    float Min;
    float Max;
};

// The rule walked sample by sample.
std::vector<TPoint> ExpectedPoints(const TSingleList& list, bool digital, int64_t first, int64_t inView, int32_t points)
{
    const double f = static_cast<double>(inView) / points;
    const auto at = [&](int64_t k) { return list.Get(static_cast<int32_t>(std::clamp<int64_t>(k, 0, list.Count() - 1))); };
    std::vector<TPoint> result;
    for (int32_t g = 0; g < points; ++g) {
        const auto k0 = static_cast<int64_t>(std::nearbyint(g * f));
        const auto k1 = static_cast<int64_t>(std::nearbyint((g + 1) * f));
        double sum = 0;
        float lo = at(first + k0);
        float hi = lo;
        for (int64_t k = first + k0; k < first + k1; ++k) {
            sum += at(k);
            lo = std::min(lo, at(k));
            hi = std::max(hi, at(k));
        }
        double average = sum / static_cast<double>(k1 - k0);
        if (digital)
            average = std::nearbyint(average); // halves to even
        result.push_back({static_cast<float>(average), lo, hi});
    }
    return result;
}

// How many floats lie between a and b (both finite, same sign).
int64_t UlpsApart(float a, float b)
{
    if (a == b)
        return 0;
    if (std::signbit(a) != std::signbit(b))
        return std::numeric_limits<int64_t>::max();
    return std::abs(static_cast<int64_t>(std::bit_cast<int32_t>(a)) - std::bit_cast<int32_t>(b));
}

class GraphPlotPointsSummaryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SampleInterval = 50;
        PlotPointCount = 0;
    }

    using TSampleOf = std::function<float(int slot, int32_t i, bool digital, int32_t count)>;

    // Analog waves with a little noise; digital slots have half of the
    // samples of each 128 set in the first half of the log, a pattern of their
    // own in the second.
    static float TableSample(int slot, int32_t i, bool digital, int32_t count)
    {
        if (!digital)
            return std::sin(static_cast<float>(i) * 0.001f * static_cast<float>(slot + 1)) * 100.0f +
                   static_cast<float>(i % 7) * 0.01f;
        if (i < count / 2)
            return static_cast<float>((i / 64) % 2);
        return (i / (97 + slot)) % 3 == 0 ? 1.0f : 0.0f;
    }

    // slots slots of count samples; with several, the last two are digital.
    void Fill(int slots, int32_t count, bool digitalAlone = false, const TSampleOf& sampleOf = TableSample)
    {
        graph.ChannelCount = slots;
        for (int slot = 0; slot < slots; ++slot) {
            const bool digital = digitalAlone || (slots > 2 && slot >= slots - 2);
            channels.push_back(std::make_unique<TChannel>(digital ? uint8_t{ctDIN} : uint8_t{ctVIN}));
            graph.Channels[static_cast<size_t>(slot)] = channels.back().get();
            TSingleList& list = graph.Samples[static_cast<size_t>(slot)];
            list.SetCount(count);
            float* data = list.Data();
            for (int32_t i = 0; i < count; ++i)
                data[i] = sampleOf(slot, i, digital, count);
        }
    }
    void View(int64_t first, int64_t inView, int32_t points)
    {
        SampleInterval = 50;
        PlotPointCount = points;
        graph.ViewStart = static_cast<int32_t>(first * 50);
        graph.ViewEnd = static_cast<int32_t>((first + inView) * 50 - 1);
    }
    TPoint Point(int slot, int32_t g) const
    {
        return {graph.GetPlotValue(slot, g), graph.GetPlotMin(slot, g), graph.GetPlotMax(slot, g)};
    }

    std::vector<std::unique_ptr<TChannel>> channels;
    TGraphInfo graph;
};

TEST_F(GraphPlotPointsSummaryTest, PointsFollowTheRule)
{
    const struct {
        const char* name;
        int slots;
        bool digitalAlone;
        int32_t count;
        int64_t first;
        int64_t inView;
        int32_t points;
    } cases[] = {
        {"whole log, ten slots", 10, false, 300000, 0, 300000, 1920},
        {"whole log, one slot", 1, false, 300000, 0, 300000, 1920},
        {"starting and ending inside a block", 10, false, 400000, 1005, 250001, 1500},
        {"view before the log's start", 10, false, 300000, -30000, 300000, 1920},
        {"view past the log's end", 10, false, 300000, 100003, 300000, 1920},
        {"just below 128 samples per point", 10, false, 250000, 7, 128 * 1920 - 1, 1920},
        {"128 samples per point", 10, false, 250000, 7, 128 * 1920, 1920},
        {"a digital slot alone", 1, true, 256000, 0, 256000, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        channels.clear();
        Fill(c.slots, c.count, c.digitalAlone);
        View(c.first, c.inView, c.points);
        graph.BuildPlotPoints(true);
        for (int slot = 0; slot < c.slots; ++slot) {
            const bool digital = graph.Channels[static_cast<size_t>(slot)]->IsDigital();
            const std::vector<TPoint> expected =
                ExpectedPoints(graph.Samples[static_cast<size_t>(slot)], digital, c.first, c.inView, c.points);
            int64_t worst = 0;
            for (int32_t g = 0; g < c.points; ++g) {
                const TPoint point = Point(slot, g);
                ASSERT_EQ(point.Min, expected[static_cast<size_t>(g)].Min) << "slot " << slot << " point " << g;
                ASSERT_EQ(point.Max, expected[static_cast<size_t>(g)].Max) << "slot " << slot << " point " << g;
                if (digital) {
                    ASSERT_EQ(point.Value, expected[static_cast<size_t>(g)].Value) << "slot " << slot << " point " << g;
                }
                worst = std::max(worst, UlpsApart(point.Value, expected[static_cast<size_t>(g)].Value));
            }
            // The sums differ in their grouping only: at most the last bit of an average.
            EXPECT_LE(worst, 1) << "slot " << slot;
        }
    }
}

TEST_F(GraphPlotPointsSummaryTest, DigitalHalvesRoundToEven)
{
    // 256 samples per point, half of them set in the first half of the log:
    // average 0.5, rounded to 0.
    Fill(1, 256000, true);
    View(0, 256000, 1000);
    graph.BuildPlotPoints(false);
    for (int32_t g = 0; g < 500; ++g)
        ASSERT_EQ(graph.GetPlotValue(0, g), 0.0f) << g;
}

// The 10 x 1,000,000 samples on 1,920 points of the benchmark: how many
// averages are not the very float of a walk, and by how much.
TEST_F(GraphPlotPointsSummaryTest, AveragesOfTheBenchmarkLog)
{
    constexpr int32_t Count = 1000000;
    constexpr int32_t Points = 1920;
    // The benchmark's samples: sine waves and square waves of 997 samples.
    Fill(10, Count, false, [](int slot, int32_t i, bool digital, int32_t) {
        return digital ? static_cast<float>((i / 997) % 2)
                       : std::sin(static_cast<float>(i) * 0.001f * static_cast<float>(slot + 1)) * 100.0f;
    });
    View(0, Count, Points);
    graph.BuildPlotPoints(true);
    int64_t differing = 0;
    int64_t worst = 0;
    for (int slot = 0; slot < 10; ++slot) {
        const bool digital = graph.Channels[static_cast<size_t>(slot)]->IsDigital();
        const std::vector<TPoint> expected =
            ExpectedPoints(graph.Samples[static_cast<size_t>(slot)], digital, 0, Count, Points);
        for (int32_t g = 0; g < Points; ++g) {
            const int64_t ulps = UlpsApart(graph.GetPlotValue(slot, g), expected[static_cast<size_t>(g)].Value);
            differing += ulps != 0;
            worst = std::max(worst, ulps);
        }
    }
    std::cout << "averages differing from a walk: " << differing << " of " << 10 * Points << ", at most " << worst
              << " ulp\n";
    RecordProperty("differing", static_cast<int>(differing));
    EXPECT_LE(worst, 1);
    EXPECT_LT(differing, 10 * Points / 100);
}

// A summary made before a change of the samples is never used after it. The
// changes keep the count of samples, so only the list's revision tells them.
TEST_F(GraphPlotPointsSummaryTest, ChangedSamplesAreReducedAnew)
{
    constexpr int32_t Count = 256 * 20;
    const struct {
        const char* name;
        std::function<void(TSingleList&)> change;
        int32_t point;
        TPoint expected;
    } cases[] = {
        // Point 3 holds samples 768 .. 1023: 255 ones and 257.
        {"Put", [](TSingleList& list) { list.Put(800, 257.0f); }, 3, {2.0f, 1.0f, 257.0f}},
        {"write through Data", [](TSingleList& list) { list.Data()[800] = 257.0f; }, 3, {2.0f, 1.0f, 257.0f}},
        // The last sample dropped and added again as 0.
        {"SetCount", [](TSingleList& list) { list.SetCount(Count - 1); list.SetCount(Count); }, 19,
         {255.0f / 256.0f, 0.0f, 1.0f}},
    };
    TChannel analog(ctVIN);
    graph.Channels[0] = &analog;
    graph.ChannelCount = 1;
    View(0, Count, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSingleList& list = graph.Samples[0];
        list.SetCount(Count);
        std::fill_n(list.Data(), Count, 1.0f);
        graph.BuildPlotPoints(true);
        ASSERT_EQ(graph.GetPlotValue(0, c.point), 1.0f);
        c.change(list);
        graph.BuildPlotPoints(true);
        EXPECT_EQ(graph.GetPlotValue(0, c.point), c.expected.Value);
        EXPECT_EQ(graph.GetPlotMin(0, c.point), c.expected.Min);
        EXPECT_EQ(graph.GetPlotMax(0, c.point), c.expected.Max);
    }
}

} // namespace
