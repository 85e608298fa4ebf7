#pragma once
// The statistics of the printed graph: the active slot's samples between the
// two cursors. Only logged samples are read, and only those up to the window's
// end; a value that cannot be had stays empty.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vexa {

struct TGraphStatisticsInput {
    int64_t LeftCursor = 0;  // ms
    int64_t RightCursor = 0; // ms
    int64_t WindowStart = 0; // ms
    int64_t WindowEnd = 0;   // ms
    int64_t SampleInterval = 0; // ms
    int64_t SampleCount = 0;    // logged samples of the slot
    std::function<float(int64_t index)> Sample;
};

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

TGraphStatisticsValues ComputeGraphPrintStatistics(const TGraphStatisticsInput& input);

} // namespace vexa
