#include "desktop/SatellitePlacement.h"

#include <algorithm>

namespace vexa {

namespace {

// The space kept between windows and between a window and the menus.
constexpr int Gap = 4;

// The start inside the main window: below the menus, from its left edge.
TFrameRect InsidePlace(TSatelliteKind kind, int width, int height, const TSatelliteSurroundings& around)
{
    const TFrameRect& main = around.mainFrame;
    const int below = around.menusBottom + Gap;
    const int rightOfNavigator = main.left + Gap + around.navigatorWidth + Gap;
    switch (kind) {
    case TSatelliteKind::Navigator:
        return {main.left + Gap, below, width, height};
    case TSatelliteKind::ChannelEditor:
        return {rightOfNavigator, below, width, height};
    case TSatelliteKind::Multimeter:
        return {rightOfNavigator, std::max(below, main.Bottom() - Gap - height), width, height};
    }
    return {main.left, below, width, height};
}

// The value moved into [low, high - size]; low when the size does not fit.
int Within(int value, int size, int low, int high) { return std::max(low, std::min(value, high - size)); }

bool Contains(const TFrameRect& outer, const TFrameRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

bool Holds(const TFrameRect& band, int width, int height) { return width <= band.width && height <= band.height; }

// Where the window fits neither inside nor beside the main window: across the
// screen's width below the menus, or above the main window where only that
// band holds it, whole or at its least size. It is cut to the band, down to
// its least size; where even that does not fit, it goes as low as the screen
// holds it: over the menus rather than past the screen's bottom, where its
// buttons could not be reached.
TFrameRect InBand(const TFrameRect& inside, TFrameSize least, const TSatelliteSurroundings& around)
{
    const TFrameRect& screen = around.screen;
    const int belowTop = std::max(screen.top, around.menusBottom + Gap);
    const TFrameRect below{screen.left, belowTop, screen.width, std::max(0, screen.Bottom() - belowTop)};
    const TFrameRect above{screen.left, screen.top, screen.width,
                           std::max(0, std::min(screen.Bottom(), around.mainFrame.top - Gap) - screen.top)};
    TFrameRect band = below;
    if (!Holds(below, inside.width, inside.height) &&
        (Holds(above, inside.width, inside.height) ||
         (!Holds(below, least.width, least.height) && Holds(above, least.width, least.height))))
        band = above;
    const int width = std::max(least.width, std::min(inside.width, band.width));
    const int height = std::max(least.height, std::min(inside.height, band.height));
    const int top = Within(inside.top, height, band.top, band.Bottom());
    return {Within(inside.left, width, band.left, band.Right()),
            top + height > screen.Bottom() ? std::max(screen.top, screen.Bottom() - height) : top, width, height};
}

} // namespace

bool FramesIntersect(const TFrameRect& a, const TFrameRect& b)
{
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.left < b.Right() && b.left < a.Right() &&
           a.top < b.Bottom() && b.top < a.Bottom();
}

TFrameRect MainWindowMenusArea(const TSatelliteSurroundings& around)
{
    const TFrameRect& main = around.mainFrame;
    return {main.left, main.top, main.width, std::max(0, around.menusBottom - main.top)};
}

TFrameRect FirstSatellitePlace(TSatelliteKind kind, int width, int height, const TSatelliteSurroundings& around,
                               TFrameSize least)
{
    const TFrameRect menus = MainWindowMenusArea(around);
    const TFrameRect& main = around.mainFrame;
    const TFrameRect& screen = around.screen;
    const TFrameRect inside = InsidePlace(kind, width, height, around);
    const auto fits = [&](const TFrameRect& place, bool withinMain) {
        return Contains(screen, place) && !FramesIntersect(place, menus) && (!withinMain || Contains(main, place));
    };
    // The navigator inside the main window; the others inside beside it when
    // there is room, else beside the main window: left, then right (the
    // multimeter level with its bottom, the editor with its top).
    if (kind == TSatelliteKind::Navigator ? fits(inside, false) : fits(inside, true))
        return inside;
    if (kind != TSatelliteKind::Navigator) {
        const int top = kind == TSatelliteKind::Multimeter ? main.Bottom() - height : main.top;
        for (const TFrameRect beside : {TFrameRect{main.left - Gap - width, top, width, height},
                                        TFrameRect{main.Right() + Gap, top, width, height}}) {
            const TFrameRect onScreen{beside.left, Within(beside.top, height, screen.top, screen.Bottom()), width,
                                      height};
            if (fits(onScreen, false))
                return onScreen;
        }
    }
    return InBand(inside, least, around);
}

} // namespace vexa
