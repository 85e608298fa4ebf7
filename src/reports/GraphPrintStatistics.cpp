/*
 * Copies the model's cursor statistics into the printout's fields, leaving a field empty wherever
 * the model gives no value.
 */
#include "reports/GraphPrintStatistics.h"

namespace vexa {

TGraphStatisticsValues ComputeGraphPrintStatistics(const TCursorStatisticsInput& input)
{
    const TCursorStatistics stat = ComputeCursorStatistics(input);
    TGraphStatisticsValues values;
    values.LeftValue = stat.Value1;
    values.RightValue = stat.Value2;
    // The left cursor outside the window: "Rise time:" without a value.
    if (!stat.T1InWindow) {
        values.TimeLabel = RiseTimeLabel;
        return values;
    }
    // With no samples between the cursors, only the two cursor values are filled and the time
    // label stays empty.
    if (stat.Count == 0)
        return values;
    values.Min = stat.Min;
    values.Max = stat.Max;
    values.PeakToPeak = static_cast<double>(stat.Max) - stat.Min;
    values.Mean = stat.Mean;
    values.Rms = stat.Rms;
    values.TimeLabel = stat.Rise ? RiseTimeLabel : FallTimeLabel;
    values.TimeSeconds = static_cast<double>(stat.RiseFallMs) / 1000.0;
    return values;
}

} // namespace vexa
