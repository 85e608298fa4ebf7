#pragma once
// Draws the graph's background, grid and curves into an image of the graph's
// size: the finished log from its plot points (one per pixel column, with the
// glitch envelope), in x/y mode one slot against the x-axis slot, and while
// measuring the samples of the live 20-second page. The cursors, the rubber
// band and the print tags are painted over this image by the graph layer.

#include "tool/graph/GraphViewport.h"

#include <QImage>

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

// Fills the image (made W x H when it is of another size) with the scene.
void PaintCurveImage(QImage& image, const TCurveScene& scene);
// The background and grid alone.
void PaintGrid(QImage& image, const TCurveSceneKey& key);
// One segment of a live curve, from the previous sample to the new one.
void PaintSampleSegment(QImage& image, const TCurveSceneKey& key, int slot, int64_t fromMs, int64_t toMs, float value,
                        float previous);

} // namespace vexa
