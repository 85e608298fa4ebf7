/*
 * Turns mouse bands and cursor pairs into graph actions and time windows, and finds the curve
 * nearest a click. A band's size decides between picking, nothing and zooming. Zoom windows are
 * mapped from columns to ms and, when too short, widened to MinimumZoomMs within the log. None of
 * the functions keeps any state.
 */
#include "tool/graph/GraphBand.h"

#include "model/Numbers.h"

#include <algorithm>
#include <cmath>

namespace vexa {

TBandAction BandAction(int width, int height)
{
    width = std::abs(width);
    height = std::abs(height);
    // Pick is tested first, so a 10 x 2 band picks instead of doing nothing. A 30 x 3 band does
    // nothing.
    if (width < 20 && height < 20)
        return TBandAction::Pick;
    if (width < 4 || height < 4)
        return TBandAction::Nothing;
    return TBandAction::Zoom;
}

// With MinimumZoomMs 500, the window 1000 .. 1200 in a log ending at 1300 becomes 800 .. 1300. A
// log shorter than 500 ms gives a window from 0 that is still short.
TTimeWindow WidenToMinimumZoom(TTimeWindow window, int64_t logEndMs)
{
    if (window.End - window.Start < MinimumZoomMs) {
        window.End = std::min(window.Start + MinimumZoomMs, logEndMs);
        window.Start = window.End - MinimumZoomMs;
        if (window.Start < 0)
            window.Start = 0;
    }
    return window;
}

TTimeWindow BandZoomWindow(const TGraphViewport& view, int left, int right, int64_t logEndMs)
{
    if (left > right)
        std::swap(left, right);
    TTimeWindow window{view.S, view.E};
    if (view.W > 0) {
        // The view covers E - S + 1 ms. With S 0, E 9999 and W 1000, columns 100 .. 300 become
        // 1000 .. 3000 ms. Only left is clamped to zero.
        const double length = static_cast<double>(view.E - view.S + 1);
        window.Start = view.S + RoundHalfEven(std::max(0, left) * length / view.W);
        window.End = view.S + RoundHalfEven(right * length / view.W);
    }
    window.End = std::min(window.End, logEndMs);
    return WidenToMinimumZoom(window, logEndMs);
}

TTimeWindow CursorRangeWindow(int64_t t1, int64_t t2, int64_t logEndMs)
{
    const TTimeWindow window{std::min(t1, t2), std::max(t1, t2)};
    // An empty window (both cursors at one time) cannot be shown.
    if (window.End > window.Start)
        return window;
    return WidenToMinimumZoom(window, logEndMs);
}

// For each slot and each column within 15 of x, clips the slot's span to rows within 15 of y and
// measures from (x, y) to the nearest row of it. best starts at 15, so the first hit must be
// closer than that; after it an equal distance also wins, which lets later slots win ties.
int NearestCurve(int x, int y, int width, int height, int slotCount, const TCurveSpan& columnSpan)
{
    constexpr int Reach = 15;
    double best = Reach;
    int found = -1;
    const int firstColumn = std::max(0, x - Reach);
    const int lastColumn = std::min(width, x + Reach);
    for (int slot = 0; slot < slotCount; ++slot) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            int top = 0;
            int bottom = 0;
            if (!columnSpan(slot, column, top, bottom))
                continue;
            if (top > bottom)
                std::swap(top, bottom);
            top = std::max(top, std::max(0, y - Reach));
            bottom = std::min(bottom, std::min(height, y + Reach));
            if (top > bottom)
                continue;
            const int row = std::clamp(y, top, bottom);
            const double distance = std::hypot(column - x, row - y);
            if (distance < best || (found >= 0 && distance == best)) {
                best = distance;
                found = slot;
            }
        }
    }
    return found;
}

} // namespace vexa
