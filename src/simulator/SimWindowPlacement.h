#pragma once
// The simulator window's stored placement, section "MainWindow" of its
// settings: "WindowState" (0 normal, 1 minimized, 2 maximized), "Top", "Left"
// (0), "Height" (560) and "Width" (767).

#include <QSettings>

namespace vexa::sim {

struct TSimWindowPlacement {
    int windowState = 0;
    int top = 0;
    int left = 0;
    int height = 560;
    int width = 767;
};

// The stored placement; a top or left that is negative or beyond the screen
// puts the window at top 0 and left 0.
TSimWindowPlacement ReadSimWindowPlacement(QSettings& settings, int screenWidth, int screenHeight);
// Erases the section and writes the placement.
void WriteSimWindowPlacement(QSettings& settings, const TSimWindowPlacement& placement);

} // namespace vexa::sim
