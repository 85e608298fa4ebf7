#pragma once
// The three scroll bars of the graph: the time bar moves the window in whole
// samples, the value bars move value ranges.

#include "tool/graph/GraphBand.h"

#include <optional>

namespace vexa {

enum class TScrollCode { LineUp, LineDown, PageUp, PageDown, Track, EndScroll, Other };

// The new window after a scroll of the time bar (position is the bar's
// position for Track), or none when the code changes nothing. The window is
// kept in sample indexes: a = S div interval, c = E div interval, moving by
// an eighth of the window per line and by a whole window per page, never
// past sample 0 or the last sample lastIndex.
std::optional<TTimeWindow> ScrollTimeWindow(TTimeWindow window, int sampleInterval, int64_t lastIndex, TScrollCode code,
                                            int position);

// The amount both ends of a value range move for a scroll of a value bar.
// The vertical bar without Ctrl moves every curve (alongValues false): a
// line is a 24th of the range, a track step a 48th, and the range moves
// against the bar. With Ctrl (and for the horizontal bar, alongValues true)
// a line is a tenth, a track step a hundredth, and the range follows the bar.
// lastPosition is the bar's position before this scroll.
double ValueScrollShift(TScrollCode code, bool alongValues, double range, int lastPosition, int position);

// The bars rest at this position between scrolls.
inline constexpr int ValueBarRest = 50;

} // namespace vexa
