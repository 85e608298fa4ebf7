#include "tool/graph/GraphStatistics.h"

#include "desktop/SecondsToText.h"
#include "tool/graph/GraphNumberText.h"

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

TStatistics ComputeStatistics(const TStatisticsInput& input)
{
    TStatistics stat;
    const int interval = input.SampleInterval > 0 ? input.SampleInterval : 1;
    const int64_t i1 = input.T1 / interval;
    const int64_t i2 = input.T2 / interval;
    const int64_t last = input.LastIndex;
    const auto valid = [&](int64_t i) { return i >= 0 && i <= last; };

    if (input.T1 < input.S || input.T1 > input.E) {
        stat.T1InWindow = false;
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

    const int64_t end = std::min(i2, last) + 1;
    const TRangeSums sums = input.Data ? SumRange(i1, end, [data = input.Data](int64_t i) { return data[i]; })
                                       : SumRange(i1, end, input.Sample);
    stat.Count = sums.Count;
    const float min = sums.Min;
    const float max = sums.Max;
    const int64_t minIndex = sums.MinIndex;
    const int64_t maxIndex = sums.MaxIndex;
    const double sum = sums.Sum;
    const double squares = sums.Squares;
    if (stat.Count == 0)
        return stat;
    stat.Min = min;
    stat.Max = max;
    stat.Mean = sum / static_cast<double>(stat.Count);
    stat.Rms = std::sqrt(squares / static_cast<double>(stat.Count));
    stat.Rise = minIndex < maxIndex;
    stat.RiseFallMs = (stat.Rise ? maxIndex - minIndex : minIndex - maxIndex) * input.SampleInterval;
    return stat;
}

TStatisticsTexts StatisticsTexts(const TStatisticsInput& input) { return StatisticsTexts(input, ComputeStatistics(input)); }

TStatisticsTexts StatisticsTexts(const TStatisticsInput& input, const TStatistics& stat)
{
    TStatisticsTexts texts;
    texts.T1 = SecondsToText(true, input.T2 / 1000.0, input.T1 / 1000.0);
    texts.T2 = SecondsToText(true, 0, input.T2 / 1000.0);
    texts.T2T1 = SecondsToText(true, 0, (input.T2 - input.T1) / 1000.0);
    if (stat.Value1)
        texts.Value1 = StatisticsValueText(*stat.Value1);
    if (stat.Value2)
        texts.Value2 = StatisticsValueText(*stat.Value2);
    if (stat.Count == 0)
        return texts;
    texts.Min = StatisticsValueText(stat.Min);
    texts.Max = StatisticsValueText(stat.Max);
    texts.PeakToPeak = StatisticsValueText(static_cast<double>(stat.Max) - stat.Min);
    texts.Mean = StatisticsValueText(stat.Mean);
    texts.Rms = StatisticsValueText(stat.Rms);
    texts.RiseFallCaption = stat.Rise ? QStringLiteral("Rise time") : QStringLiteral("Fall time");
    texts.RiseFall = SecondsToText(true, 0, stat.RiseFallMs / 1000.0);
    return texts;
}

const TStatistics& TStatisticsCache::Get(const TStatisticsInput& input, uint64_t samplesRevision)
{
    const TKey key{input.T1, input.T2,        input.S,    input.E,
                   input.SampleInterval, input.LastIndex, input.Data, samplesRevision};
    if (!input.Data || !key_ || *key_ != key) {
        stat_ = ComputeStatistics(input);
        key_.reset();
        if (input.Data)
            key_ = key;
    }
    return stat_;
}

} // namespace vexa
