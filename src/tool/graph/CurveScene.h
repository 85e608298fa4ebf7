#pragma once
// What the graph's curve image shows: the view, the slots' ranges, colours and
// switches, and the graph log it is drawn from.

#include "tool/graph/GraphViewport.h"

#include <array>
#include <cstdint>

namespace vexa {

class TGraphInfo;

// Everything the curve image depends on. Two scenes with equal keys give the
// same image, so the image is only drawn again when the key changes.
struct TCurveSceneKey {
    TGraphViewport View;
    std::array<TValueRange, 10> Ranges{};
    std::array<bool, 10> Checked{};
    std::array<int32_t, 10> Colors{};
    int ChannelCount = 0;
    int ActiveSlot = 0;
    bool ShowGrid = true;
    int32_t BackgroundColor = 0;
    int32_t GridColor = 0;
    int LineWidth = 1;
    int ActiveLineWidth = 2;
    bool HasData = false;
    bool WaitingForTrigger = false;
    bool GlitchDetect = true;
    bool XYMode = false;
    int XAxisSlot = 0;
    bool Measuring = false;
    // The last sample drawn of a finished log (live curves grow segment by
    // segment and keep the image).
    int32_t FinishedLastIndex = -1;
    // Counts the rebuilds of the plot points.
    uint64_t PlotGeneration = 0;
    friend bool operator==(const TCurveSceneKey&, const TCurveSceneKey&) = default;
};

struct TCurveScene {
    TCurveSceneKey Key;
    const TGraphInfo* Graph = nullptr;
    // The last logged sample (while measuring, the live curves end there).
    int32_t LastIndex = -1;
    bool IsDigital(int slot) const;
};

} // namespace vexa
