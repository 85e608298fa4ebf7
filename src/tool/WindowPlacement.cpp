/*
 * Works out window and splash positions with plain integer arithmetic: the defaults of a first
 * start, the rule that pulls back a saved window lying wholly off the desktop, and the splash
 * corner centred over the saved window.
 */
#include "tool/WindowPlacement.h"

#include <algorithm>

namespace vexa {

TWindowPlacement DefaultWindowPlacement(TScreenSize screen)
{
    TWindowPlacement placement;
    placement.windowState = wsNormal;
    placement.top = 0;
    // On a 1920 by 1080 screen: left 1220, height 800, width 700. On a 600 by 500 screen: left 0,
    // height 470, width 600.
    placement.left = std::max(0, screen.width - 700);
    placement.height = std::min(800, screen.height - 30);
    placement.width = std::min(700, screen.width);
    return placement;
}

TWindowPlacement KeepOnDesktop(TWindowPlacement placement, TScreenSize desktop)
{
    // Only a window lying wholly outside moves; one that is partly visible keeps its place. With a
    // height of 800, a top of -800 stays and -801 becomes 0.
    if (placement.top > desktop.height || placement.top < -placement.height)
        placement.top = 0;
    if (placement.left > desktop.width || placement.left < -placement.width)
        placement.left = 0;
    return placement;
}

namespace {

// Centred over the window along one axis, kept inside 0 .. desktop - splash.
int CentredCoordinate(int windowStart, int windowLength, int desktopLength, int splashLength)
{
    // Integer halves round toward zero, as C++ division does.
    const int centred = windowStart + windowLength / 2 - splashLength / 2;
    // The upper limit is applied last, so a splash larger than the desktop gets a negative
    // coordinate. For a window at 100 that is 700 wide and a splash 301 wide: 100 + 350 - 150 =
    // 300.
    return std::min(desktopLength - splashLength, std::max(0, centred));
}

} // namespace

TScreenPoint SplashTopLeft(const TWindowPlacement& saved, TScreenSize desktop, TScreenSize splash)
{
    return {CentredCoordinate(saved.left, saved.width, desktop.width, splash.width),
            CentredCoordinate(saved.top, saved.height, desktop.height, splash.height)};
}

} // namespace vexa
