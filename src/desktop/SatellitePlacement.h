#pragma once
// Where a satellite window of the development tool (channel editor,
// navigator, multimeter) opens when no place of its own was stored: beside
// or inside the main window, never over the main window's menu bar and tool
// bar (a satellite stays above the main window, so it would take their
// clicks), and on the screen. Inside the main window the navigator goes to
// the left below the tool bar, the channel editor to its right, and the
// multimeter to its right at the bottom; where they do not fit there, the
// editor and the multimeter go beside the main window, left or right of it.
// Where a window fits nowhere whole, it goes below the menus (or above the
// main window) across the screen's width, made smaller to fit, down to the
// least size it can take; where the menus leave no room for that, it goes
// over them, as low as the screen holds it. All values are in screen pixels.

namespace vexa {

struct TFrameRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    friend bool operator==(const TFrameRect&, const TFrameRect&) = default;
};

// True when the two rectangles share at least one pixel.
bool FramesIntersect(const TFrameRect& a, const TFrameRect& b);

struct TFrameSize {
    int width = 0;
    int height = 0;
};

enum class TSatelliteKind { ChannelEditor, Navigator, Multimeter };

struct TSatelliteSurroundings {
    // The main window's frame.
    TFrameRect mainFrame;
    // The first row below the main window's menu bar and tool bar.
    int menusBottom = 0;
    // The part of the screen that windows may take.
    TFrameRect screen;
    // The width of the navigator's frame: the editor and the multimeter go to its right.
    int navigatorWidth = 0;
};

// The main window's frame from its top down to menusBottom: the title, the
// menu bar and the tool bar.
TFrameRect MainWindowMenusArea(const TSatelliteSurroundings& around);

// The frame of a satellite of the given size on its first showing: its place,
// and its size, which is smaller where the screen has no room for the whole
// window but never smaller than `least`.
TFrameRect FirstSatellitePlace(TSatelliteKind kind, int width, int height, const TSatelliteSurroundings& around,
                               TFrameSize least = {});

} // namespace vexa
