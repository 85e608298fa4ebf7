#pragma once
// The statistics of the printed graph: those the graph page's "Stat" page
// shows (the model's ComputeCursorStatistics over the same input), in the
// printout's rows. A value that cannot be had stays empty.

#include "model/GraphCursorStatistics.h"

#include <optional>
#include <string>

namespace vexa {

inline constexpr const char* RiseTimeLabel = "Rise time:";
inline constexpr const char* FallTimeLabel = "Fall time:";

struct TGraphStatisticsValues {
    std::optional<float> LeftValue;
    std::optional<float> RightValue;
    std::optional<float> Min;
    std::optional<float> Max;
    std::optional<double> PeakToPeak;
    std::optional<double> Mean;
    std::optional<double> Rms;
    // "Rise time:", "Fall time:" or empty; the time in seconds when there is one.
    std::string TimeLabel;
    std::optional<double> TimeSeconds;
};

TGraphStatisticsValues ComputeGraphPrintStatistics(const TCursorStatisticsInput& input);

} // namespace vexa
