#include "reports/GraphPrintStatistics.h"

#include <algorithm>
#include <cmath>

namespace vexa {

TGraphStatisticsValues ComputeGraphPrintStatistics(const TGraphStatisticsInput& input)
{
    TGraphStatisticsValues values;
    const int64_t SI = input.SampleInterval;
    // Without a sample interval no sample has a time.
    if (SI <= 0 || !input.Sample)
        return values;
    const auto logged = [&](int64_t k) { return k >= 0 && k < input.SampleCount; };
    const int64_t li = input.LeftCursor / SI;
    const int64_t ri = input.RightCursor / SI;

    if (input.WindowStart < input.RightCursor && input.RightCursor <= input.WindowEnd && logged(ri))
        values.RightValue = input.Sample(ri);

    if (input.LeftCursor < input.WindowStart || input.LeftCursor > input.WindowEnd) {
        values.TimeLabel = RiseTimeLabel;
        return values;
    }
    if (!logged(li))
        return values;
    values.LeftValue = input.Sample(li);

    float min = *values.LeftValue;
    float max = min;
    int64_t minPos = li;
    int64_t maxPos = li;
    double sum = 0;
    double sumSq = 0;
    int64_t n = 0;
    const int64_t last = std::min({ri, input.WindowEnd / SI, input.SampleCount - 1});
    for (int64_t k = li; k <= last; ++k) {
        const float v = input.Sample(k);
        if (v < min) {
            min = v;
            minPos = k;
        }
        if (v > max) {
            max = v;
            maxPos = k;
        }
        sum += v;
        sumSq += static_cast<double>(v) * v;
        ++n;
    }
    if (n == 0)
        return values;
    values.Min = min;
    values.Max = max;
    values.PeakToPeak = static_cast<double>(max) - min;
    values.Mean = sum / static_cast<double>(n);
    values.Rms = std::sqrt(sumSq / static_cast<double>(n));
    if (minPos < maxPos) {
        values.TimeLabel = RiseTimeLabel;
        values.TimeSeconds = static_cast<double>((maxPos - minPos) * SI) / 1000.0;
    } else {
        values.TimeLabel = FallTimeLabel;
        values.TimeSeconds = static_cast<double>((minPos - maxPos) * SI) / 1000.0;
    }
    return values;
}

} // namespace vexa
