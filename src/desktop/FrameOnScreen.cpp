#include "desktop/FrameOnScreen.h"

#include <algorithm>

namespace vexa {

namespace {

// The size cut to the room, but not below the least.
int Fitted(int size, int room, int least) { return std::max(least, std::min(size, room)); }

// The start moved into [low, high - size]; low where the size does not fit.
int Within(int start, int size, int low, int high) { return std::max(low, std::min(start, high - size)); }

} // namespace

TFrameRect FrameOnScreen(const TFrameRect& frame, const TFrameRect& screen, TFrameSize least)
{
    const int width = Fitted(frame.width, screen.width, least.width);
    const int height = Fitted(frame.height, screen.height, least.height);
    return {Within(frame.left, width, screen.left, screen.Right()), Within(frame.top, height, screen.top, screen.Bottom()),
            width, height};
}

} // namespace vexa
