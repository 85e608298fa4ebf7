#pragma once
// Where a window's frame goes so that the whole window is on the screen: moved
// back in over the edges it crosses, and, where the screen is smaller than the
// frame, made as small as the screen (never smaller than the least size the
// window can take; the window's pages scroll then). All values are in screen
// pixels.

#include "desktop/SatellitePlacement.h"

namespace vexa {

TFrameRect FrameOnScreen(const TFrameRect& frame, const TFrameRect& screen, TFrameSize least = {});

} // namespace vexa
