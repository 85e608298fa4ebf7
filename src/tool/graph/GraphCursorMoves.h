#pragma once
// The two cursors of the graph: how far a drag may move each, and where each
// stands for a time window.

#include "tool/graph/GraphViewport.h"

#include <cstdint>

namespace vexa {

// The move of cursor 1 (column x1) by delta, clamped so that it stays within
// 0 .. x2 - 1 (a cursor left of the graph does not move further left).
int ClampLeftCursorDelta(int x1, int x2, int delta);
// The move of cursor 2 (column x2) by delta, clamped to x1 + 1 .. w.
int ClampRightCursorDelta(int x1, int x2, int w, int delta);

// Where a cursor at timeMs stands: column -1 with "<" before the window,
// column W with ">" after it, else its column without a caption.
struct TCursorPlace {
    int64_t Column = 0;
    const char* Caption = "";
};
TCursorPlace PlaceCursor(const TGraphViewport& view, int64_t timeMs);

} // namespace vexa
