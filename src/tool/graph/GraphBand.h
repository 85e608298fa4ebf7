#pragma once
// The rubber band drawn with the mouse on the graph: a small one is a click
// that picks the curve under it, a thin one does nothing, any other zooms.
// Also the windows of the zoom commands.

#include "tool/graph/GraphViewport.h"

#include <cstdint>
#include <functional>

namespace vexa {

enum class TBandAction { Pick, Nothing, Zoom };

// Under 20 pixels both ways: a click; under 4 pixels either way: nothing.
TBandAction BandAction(int width, int height);

// The shortest time window a zoom gives, in ms.
inline constexpr int64_t MinimumZoomMs = 500;

struct TTimeWindow {
    int64_t Start = 0;
    int64_t End = 0;
    friend bool operator==(const TTimeWindow&, const TTimeWindow&) = default;
};

// Widens a window shorter than the minimum zoom to it, pushed back from the
// log's end (logEndMs) and then from its start.
TTimeWindow WidenToMinimumZoom(TTimeWindow window, int64_t logEndMs);
// The time window of a band from column left to column right of the view.
TTimeWindow BandZoomWindow(const TGraphViewport& view, int left, int right, int64_t logEndMs);
// The window between the cursors (in either order); when both stand at one
// time it is widened like a band zoom.
TTimeWindow CursorRangeWindow(int64_t t1, int64_t t2, int64_t logEndMs);

// The slot whose curve passes nearest to (x, y), strictly within 15 pixels,
// or -1. columnSpan(slot, column, top, bottom) gives the rows the slot's
// curve covers in that column (false when it draws nothing there); a later
// slot lies over an earlier one at the same distance.
using TCurveSpan = std::function<bool(int slot, int column, int& top, int& bottom)>;
int NearestCurve(int x, int y, int width, int height, int slotCount, const TCurveSpan& columnSpan);

} // namespace vexa
