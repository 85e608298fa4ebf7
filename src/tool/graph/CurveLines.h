#pragma once
// The lines that draw one slot in the curve image, in pixels of the graph: its
// glitch envelope (one vertical line per pixel column from the column's
// minimum to its maximum, or a one-pixel step where they are equal) and its
// curve (from plot point to plot point, in square steps for digital
// channels; in x/y mode against the x-axis slot; while measuring through the
// samples of the live page). A slot's lines are made once and kept until the
// plot points, its value range, the axis or the graph's size change, so an
// image drawn again for a switched channel, a colour or a width only strokes
// them.

#include "tool/graph/CurveScene.h"

#include <QLine>
#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {

// Everything a slot's lines are made from.
struct TSlotLinesKey {
    TGraphViewport View;
    TValueRange Range;
    TValueRange AxisRange;
    int Points = 0;
    int32_t LastIndex = -1;
    uint64_t PlotGeneration = 0;
    bool HasData = false;
    bool Measuring = false;
    bool Envelope = false;
    bool XYMode = false;
    int XAxisSlot = 0;
    bool Digital = false;
    friend bool operator==(const TSlotLinesKey&, const TSlotLinesKey&) = default;
};

struct TSlotLines {
    std::vector<QLine> Envelope;
    std::vector<QLine> Curve;
    // In x/y mode the curve's first point, marked with a small circle.
    std::optional<QPoint> Start;
};

class TCurveLines {
public:
    // The lines of a slot in the scene, made now when they are not kept.
    const TSlotLines& Slot(const TCurveScene& scene, int slot);
    // How often a slot's lines were made.
    uint64_t Builds() const { return builds_; }

private:
    struct TKept {
        std::optional<TSlotLinesKey> Key;
        TSlotLines Lines;
    };
    std::array<TKept, 10> kept_{};
    uint64_t builds_ = 0;
};

// The key of a slot's lines in the scene.
TSlotLinesKey SlotLinesKey(const TCurveScene& scene, int slot);
// Makes the lines of a slot.
TSlotLines MakeSlotLines(const TCurveScene& scene, int slot);

} // namespace vexa
