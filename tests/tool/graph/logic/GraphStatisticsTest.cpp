/*
 * Tests ComputeCursorStatistics over the samples between cursor times T1 and T2 in a log at 50 ms
 * per sample. It yields the count, values at both cursors, min, max, mean, RMS, and the rise or
 * fall time between the first minimum and the first maximum. Further tests cover how
 * StatisticsTexts formats these figures and blanks them when cursor 1 lies before the window S ..
 * E. Reading samples through the Data array must give exactly the same figures as the per-sample
 * callback. TStatisticsCache recomputes only when the input or the sample revision changes.
 */
#include "model/SingleList.h"
#include "tool/graph/GraphStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vexa;

namespace {

// The window ends at the last sample's time, (size - 1) * 50, when e is 0. The samples are copied
// into the Sample lambda, so the input does not depend on the caller's vector staying alive.
TCursorStatisticsInput Input(const std::vector<float>& samples, int64_t t1, int64_t t2, int64_t s = 0, int64_t e = 0)
{
    TCursorStatisticsInput input;
    input.T1 = t1;
    input.T2 = t2;
    input.S = s;
    input.E = e ? e : static_cast<int64_t>(samples.size() - 1) * 50;
    input.SampleInterval = 50;
    input.LastIndex = static_cast<int64_t>(samples.size()) - 1;
    input.Sample = [samples](int64_t i) { return samples[static_cast<size_t>(i)]; };
    return input;
}

} // namespace

TEST(GraphStatistics, ValuesBetweenTheCursors)
{
    // The samples lie at 0, 50, 100, 150, 200 ms, so T1 = 0 and T2 = 200 cover all five.
    const TCursorStatisticsInput input = Input({1, 3, 5, 3, 1}, 0, 200);
    const TCursorStatistics stat = ComputeCursorStatistics(input);
    EXPECT_EQ(stat.Count, 5);
    EXPECT_EQ(*stat.Value1, 1);
    EXPECT_EQ(*stat.Value2, 1);
    EXPECT_EQ(stat.Min, 1);
    EXPECT_EQ(stat.Max, 5);
    // Sum 1 + 3 + 5 + 3 + 1 = 13, and the sum of squares is 1 + 9 + 25 + 9 + 1 = 45.
    EXPECT_DOUBLE_EQ(stat.Mean, 13.0 / 5);
    EXPECT_DOUBLE_EQ(stat.Rms, std::sqrt(45.0 / 5));
    // The first minimum (sample 0) comes before the maximum (sample 2).
    EXPECT_TRUE(stat.Rise);
    // The minimum is at 0 ms and the maximum at 100 ms.
    EXPECT_EQ(stat.RiseFallMs, 100);
    const TStatisticsTexts texts = StatisticsTexts(input);
    EXPECT_EQ(texts.Min, "1.00");
    EXPECT_EQ(texts.PeakToPeak, "4.00");
    EXPECT_EQ(texts.Mean, "2.60");
    EXPECT_EQ(texts.RiseFallCaption, "Rise time");
    EXPECT_EQ(texts.RiseFall, "0.10 s");
    EXPECT_EQ(texts.T1, "0.00 s");
    EXPECT_EQ(texts.T2, "0.20 s");
    EXPECT_EQ(texts.T2T1, "0.20 s");
}

TEST(GraphStatistics, EqualMinimaTakeTheEarlier)
{
    // Minima at samples 1 and 3, maximum at 2: the earlier minimum is before it.
    const TCursorStatistics stat = ComputeCursorStatistics(Input({4, 0, 9, 0, 4}, 0, 200));
    // From the minimum at sample 1 (50 ms) to the maximum at sample 2 (100 ms) is 50 ms.
    EXPECT_TRUE(stat.Rise);
    EXPECT_EQ(stat.RiseFallMs, 50);
    // Maxima at 0 and 2, minimum at 3: fall from the first maximum.
    const TCursorStatistics fall = ComputeCursorStatistics(Input({9, 5, 9, 0, 4}, 0, 200));
    // From the maximum at sample 0 (0 ms) to the minimum at sample 3 (150 ms) is 150 ms.
    EXPECT_FALSE(fall.Rise);
    EXPECT_EQ(fall.RiseFallMs, 150);
}

TEST(GraphStatistics, ConstantSignalIsAFallOfNoTime)
{
    // When every sample is equal, the minimum and maximum are both the first sample, so the time
    // is 0 and the result counts as a fall.
    const TStatisticsTexts texts = StatisticsTexts(Input({2, 2, 2, 2}, 0, 150));
    EXPECT_EQ(texts.RiseFallCaption, "Fall time");
    EXPECT_EQ(texts.RiseFall, "0.00 s");
    EXPECT_EQ(texts.PeakToPeak, "0.00");
}

TEST(GraphStatistics, CursorOneBeforeTheWindowShowsValueTwoAndTimes)
{
    // The window starts at 50, so T1 = 0 lies before it. Value 1 and the statistics stay blank,
    // while cursor 2 at 150 ms reads sample 3, which is 4, and the time difference is still shown.
    const TStatisticsTexts texts = StatisticsTexts(Input({1, 2, 3, 4, 5}, 0, 150, 50, 200));
    EXPECT_TRUE(texts.Value1.isEmpty());
    EXPECT_EQ(texts.Value2, "4.00");
    EXPECT_TRUE(texts.Min.isEmpty());
    EXPECT_TRUE(texts.Mean.isEmpty());
    EXPECT_TRUE(texts.RiseFall.isEmpty());
    EXPECT_TRUE(texts.RiseFallCaption.isEmpty());
    EXPECT_EQ(texts.T2T1, "0.15 s");
}

TEST(GraphStatistics, OnlyLoggedSamplesAreRead)
{
    // Cursor 2 past the last sample: the samples up to the last count.
    const TCursorStatistics stat = ComputeCursorStatistics(Input({1, 2, 3}, 50, 1000, 0, 1000));
    // Only samples 1 and 2 (50 and 100 ms) exist from T1 on. T2 = 1000 lies past the last index 2,
    // so it has no value.
    EXPECT_EQ(stat.Count, 2);
    EXPECT_FALSE(stat.Value2.has_value());
    // Cursor 1 past the last sample: nothing to count.
    const TCursorStatistics none = ComputeCursorStatistics(Input({1, 2, 3}, 500, 1000, 0, 1000));
    // T1 = 500 would be sample 10, beyond the last index.
    EXPECT_EQ(none.Count, 0);
    EXPECT_FALSE(none.Value1.has_value());
}

TEST(GraphStatistics, LargeValuesHaveNoDecimals)
{
    // Values of 100 and above are shown without decimals.
    const TStatisticsTexts texts = StatisticsTexts(Input({100, 250.4f}, 0, 50));
    EXPECT_EQ(texts.Value1, "100");
    EXPECT_EQ(texts.Max, "250");
    EXPECT_EQ(texts.Min, "100");
}

// The samples read straight from their array give the same figures as read
// one by one: the same count, extremes and their first places, sums.
TEST(GraphStatistics, SamplesReadFromTheirArrayGiveTheSameFigures)
{
    // 5000 sine samples with amplitude 1000 and a small offset, so the extremes and sums are not
    // trivial.
    std::vector<float> samples;
    for (int i = 0; i < 5000; ++i)
        samples.push_back(static_cast<float>(std::sin(i * 0.37) * 1000.0 + (i % 7) * 0.1));
    const struct {
        int64_t t1, t2;
    } cases[] = {{0, 4999 * 50}, {1234 * 50, 3000 * 50}, {2000 * 50, 2000 * 50}, {3000 * 50, 1000 * 50},
                 {4000 * 50, 9000 * 50}};
    for (const auto& c : cases) {
        TCursorStatisticsInput one = Input(samples, c.t1, c.t2);
        TCursorStatisticsInput array = one;
        // Both inputs are identical except for Data, which points at the same samples. EXPECT_EQ
        // on doubles demands bit-equal sums.
        array.Data = samples.data();
        const TCursorStatistics a = ComputeCursorStatistics(one);
        const TCursorStatistics b = ComputeCursorStatistics(array);
        EXPECT_EQ(a.Count, b.Count) << c.t1;
        EXPECT_EQ(a.Min, b.Min) << c.t1;
        EXPECT_EQ(a.Max, b.Max) << c.t1;
        EXPECT_EQ(a.Mean, b.Mean) << c.t1;
        EXPECT_EQ(a.Rms, b.Rms) << c.t1;
        EXPECT_EQ(a.Rise, b.Rise) << c.t1;
        EXPECT_EQ(a.RiseFallMs, b.RiseFallMs) << c.t1;
    }
}

TEST(GraphStatistics, KeptUntilTheCursorsTheWindowOrTheSamplesChange)
{
    TSingleList list;
    for (float v : {1.0f, 3.0f, 5.0f, 3.0f, 1.0f})
        list.Put(list.Count(), v);
    int reads = 0;
    // The vector is empty, so E = 200 is passed explicitly, and LastIndex and Sample are replaced
    // to read from the list.
    TCursorStatisticsInput input = Input({}, 0, 200, 0, 200);
    input.LastIndex = list.Count() - 1;
    // Counting reads shows whether the cache recomputed.
    input.Sample = [&list, &reads](int64_t i) {
        ++reads;
        return list.Get(static_cast<int32_t>(i));
    };
    // Data is taken again after each change so that the input points at the list's current
    // storage.
    input.Data = list.Data();
    TStatisticsCache cache;
    // The cache is keyed on the input together with the list's Revision.
    EXPECT_EQ(cache.Get(input, list.Revision()).Max, 5);
    const int firstReads = reads;
    EXPECT_GT(firstReads, 0);
    // Drawn again as it was: nothing is read.
    EXPECT_EQ(cache.Get(input, list.Revision()).Max, 5);
    EXPECT_EQ(reads, firstReads);
    // A changed sample, a moved cursor and a moved window are each seen.
    list.Put(2, 7);
    input.Data = list.Data();
    EXPECT_EQ(cache.Get(input, list.Revision()).Max, 7);
    // T2 = 100 covers samples 0 .. 2.
    input.T2 = 100;
    EXPECT_EQ(cache.Get(input, list.Revision()).Count, 3);
    // S = 50 places T1 = 0 before the window.
    input.S = 50;
    EXPECT_FALSE(cache.Get(input, list.Revision()).T1InWindow);
}
