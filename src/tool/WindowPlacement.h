#pragma once
// Where the main window opens: its saved rectangle and state ("MainWindow" in the
// settings store), the defaults of a first start, and the rule that brings a
// window saved on a screen that is gone back onto the desktop.

namespace vexa {

// The saved window state: 0 normal, 1 minimised, 2 maximised.
enum TSavedWindowState : int { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TWindowPlacement {
    int windowState = wsNormal;
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    friend bool operator==(const TWindowPlacement&, const TWindowPlacement&) = default;
};

// The size of the screen or of the whole desktop, in pixels.
struct TScreenSize {
    int width = 0;
    int height = 0;
};

struct TScreenPoint {
    int left = 0;
    int top = 0;

    friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

// A first start: 700 pixels wide (the screen width when narrower), at most 800
// high (30 pixels less than the screen), at the top right of the screen.
TWindowPlacement DefaultWindowPlacement(TScreenSize screen);

// A Top below the desktop or so far above it that none of the window is left
// (less than minus the height) becomes 0; Left likewise with the desktop width.
TWindowPlacement KeepOnDesktop(TWindowPlacement placement, TScreenSize desktop);

// The splash window's top-left corner: centred over the saved window rectangle,
// never above or left of 0, never beyond the desktop's bottom or right edge.
TScreenPoint SplashTopLeft(const TWindowPlacement& saved, TScreenSize desktop, TScreenSize splash);

} // namespace vexa
