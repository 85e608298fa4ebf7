/*
 * Turns scroll-bar actions into moves of the graph's view. ScrollTimeWindow converts the time
 * window to sample indexes, moves it by a line, a page or to a tracked position within 0 and the
 * last sample, and converts back. ValueScrollShift returns the signed amount that both ends of a
 * value range move.
 */
#include "tool/graph/GraphScrolling.h"

#include <algorithm>

namespace vexa {

std::optional<TTimeWindow> ScrollTimeWindow(TTimeWindow window, int sampleInterval, int64_t lastIndex, TScrollCode code,
                                            int position)
{
    // With no positive interval there are no samples to count, so nothing moves.
    if (sampleInterval <= 0)
        return std::nullopt;
    // Integer division drops partial samples: a start of 1005 at interval 10 is index 100 and
    // comes back as 1000.
    int64_t a = window.Start / sampleInterval;
    int64_t c = window.End / sampleInterval;
    const int64_t w = c - a;
    // A line is an eighth of the window: 800 samples give 100, and a window under 8 samples gives
    // 0, so line scrolls do not move it.
    const int64_t step = w / 8;
    const int64_t l = lastIndex;
    int64_t d = 0;
    switch (code) {
    case TScrollCode::LineUp:
        // Moving up stops at sample 0: at a=30 with step 100 the window moves only 30.
        d = std::min(a, step);
        a -= d;
        c -= d;
        break;
    case TScrollCode::LineDown:
        // Moving down stops at the last sample, bounded by the room between c and l.
        d = std::min(l - c, step);
        a += d;
        c += d;
        break;
    case TScrollCode::PageUp:
        d = std::min(a, w);
        a -= d;
        c -= d;
        break;
    case TScrollCode::PageDown:
        d = std::min(l - c, w);
        a += d;
        c += d;
        break;
    case TScrollCode::Track:
        // Track takes the bar's position as the new start index and keeps the width. Past the end,
        // it is pushed back: l=1000, w=200, position 900 gives 800 to 1000.
        a = position;
        c = a + w;
        if (c > l) {
            c = l;
            a = l - w;
        }
        break;
    default:
        return std::nullopt;
    }
    // The indexes are scaled back to time units by the interval.
    return TTimeWindow{a * sampleInterval, c * sampleInterval};
}

double ValueScrollShift(TScrollCode code, bool alongValues, double range, int lastPosition, int position)
{
    // Without alongValues every step is negated, so the range moves against the bar. For range 48,
    // LineDown returns -2, and a track from 50 to 53 returns -(-1)*(50-53) = -3. With alongValues
    // and range 100, the same track returns 3.
    const double line = alongValues ? range / 10 : -range / 24;
    const double page = alongValues ? range : -range;
    const double track = alongValues ? range / 100 : -range / 48;
    switch (code) {
    case TScrollCode::LineUp: return -line;
    case TScrollCode::LineDown: return line;
    case TScrollCode::PageUp: return -page;
    case TScrollCode::PageDown: return page;
    case TScrollCode::Track: return -track * (lastPosition - position);
    // EndScroll and Other move nothing.
    default: return 0;
    }
}

} // namespace vexa
