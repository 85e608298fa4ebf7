/*
 * Clamps the drag of either graph cursor so that cursor 1 stays left of cursor 2 and both stay
 * within the columns. It also places a cursor for a time, off either edge when outside the view.
 * All of it is plain arithmetic with no state.
 */
#include "tool/graph/GraphCursorMoves.h"

#include <algorithm>

namespace vexa {

int ClampLeftCursorDelta(int x1, int x2, int delta)
{
    // x1 5 with delta -8 gives -5, so the cursor stops at column 0. A cursor already left of 0
    // does not move.
    if (delta <= 0 && x1 + delta < 0)
        return x1 < 0 ? 0 : -x1;
    if (delta > 0 && x1 + delta > x2 - 1)
        return std::max(0, x2 - x1 - 1);
    return delta;
}

int ClampRightCursorDelta(int x1, int x2, int w, int delta)
{
    if (delta <= 0 && x2 + delta < x1 + 1)
        return std::min(0, x1 - x2 + 1);
    if (delta > 0 && x2 + delta > w)
        return std::max(0, w - x2);
    return delta;
}

TCursorPlace PlaceCursor(const TGraphViewport& view, int64_t timeMs)
{
    if (timeMs < view.S)
        return {-1, "<"};
    if (timeMs > view.E)
        return {view.W, ">"};
    return {view.TimeToPixel(timeMs), ""};
}

} // namespace vexa
