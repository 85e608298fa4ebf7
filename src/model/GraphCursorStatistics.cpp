/*
 * Computes statistics of the active graph slot's samples between the left (T1) and right (T2)
 * cursors. CursorStatisticsInput copies the cursors, the view window, the sample interval and a
 * reader over the slot's floats out of a TGraphInfo. ComputeCursorStatistics turns cursor times
 * into sample indices by integer division and sums the range with SumRange, reading the raw
 * pointer when Data is set and the Sample callable otherwise.
 */
#include "model/GraphCursorStatistics.h"

#include "model/GraphInfo.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

struct TRangeSums {
    int64_t Count = 0;
    float Min = 0;
    float Max = 0;
    int64_t MinIndex = 0;
    int64_t MaxIndex = 0;
    double Sum = 0;
    double Squares = 0;
};

// Count, sums and first extremes of the samples from first up to (not
// including) end; first is a logged sample.
template <typename Get>
TRangeSums SumRange(int64_t first, int64_t end, const Get& get)
{
    TRangeSums sums;
    sums.Min = get(first);
    sums.Max = sums.Min;
    sums.MinIndex = first;
    sums.MaxIndex = first;
    for (int64_t i = first; i < end; ++i) {
        const float v = get(i);
        ++sums.Count;
        sums.Sum += v;
        sums.Squares += static_cast<double>(v) * v;
        // Strict comparisons keep the first index of a repeated extreme.
        if (v < sums.Min) {
            sums.Min = v;
            sums.MinIndex = i;
        }
        if (v > sums.Max) {
            sums.Max = v;
            sums.MaxIndex = i;
        }
    }
    return sums;
}

} // namespace

TCursorStatistics ComputeCursorStatistics(const TCursorStatisticsInput& input)
{
    TCursorStatistics stat;
    stat.T1InWindow = input.S <= input.T1 && input.T1 <= input.E;
    // Without a sample interval no sample has a time.
    const int interval = input.SampleInterval;
    if (interval <= 0)
        return stat;
    // Example: interval 100, T1 250 and T2 999 give i1 2 and i2 9.
    const int64_t i1 = input.T1 / interval;
    const int64_t i2 = input.T2 / interval;
    const int64_t last = input.LastIndex;
    const auto valid = [&](int64_t i) { return i >= 0 && i <= last; };

    if (!stat.T1InWindow) {
        // With T1 outside the view only Value2 is set, and never for index 0.
        if (i2 >= 1 && valid(i2))
            stat.Value2 = input.Sample(i2);
        return stat;
    }
    if (valid(i1))
        stat.Value1 = input.Sample(i1);
    if (valid(i2))
        stat.Value2 = input.Sample(i2);
    if (!valid(i1))
        return stat;

    // T2 past the last sample stops at the last one; when i2 is below i1, end is at most i1 and
    // the range is empty, so Count stays 0.
    const int64_t end = std::min(i2, last) + 1;
    const TRangeSums sums = input.Data ? SumRange(i1, end, [data = input.Data](int64_t i) { return data[i]; })
                                       : SumRange(i1, end, input.Sample);
    stat.Count = sums.Count;
    if (stat.Count == 0)
        return stat;
    stat.Min = sums.Min;
    stat.Max = sums.Max;
    stat.Mean = sums.Sum / static_cast<double>(stat.Count);
    stat.Rms = std::sqrt(sums.Squares / static_cast<double>(stat.Count));
    // Rise means the minimum comes before the maximum; e.g. minimum at 3, maximum at 7 and
    // interval 100 give Rise and 400 ms.
    stat.Rise = sums.MinIndex < sums.MaxIndex;
    stat.RiseFallMs = (stat.Rise ? sums.MaxIndex - sums.MinIndex : sums.MinIndex - sums.MaxIndex) * interval;
    return stat;
}

const TSingleList& ActiveSlotSamples(const TGraphInfo& log)
{
    // An ActiveSlot beyond the slots is clamped to the last slot.
    return log.Samples[std::min<size_t>(log.ActiveSlot, GraphSlotCount - 1)];
}

TCursorStatisticsInput CursorStatisticsInput(const TGraphInfo& log)
{
    TCursorStatisticsInput input;
    input.T1 = log.LeftCursor;
    input.T2 = log.RightCursor;
    input.S = log.ViewStart;
    input.E = log.ViewEnd;
    input.SampleInterval = SampleInterval;
    const TSingleList& samples = ActiveSlotSamples(log);
    // An empty slot gives LastIndex -1, so no index counts as valid.
    input.LastIndex = static_cast<int64_t>(samples.Count()) - 1;
    const float* data = samples.Data();
    // The lambda holds the raw pointer, so the input is usable only while the slot's samples are
    // unchanged.
    input.Sample = [data](int64_t index) { return data[index]; };
    input.Data = data;
    return input;
}

} // namespace vexa
