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

// The stored placement as it was stored: where a place is on no screen (or
// only partly on one) is the frame place's to decide as the window is shown.
TSimWindowPlacement ReadSimWindowPlacement(QSettings& settings);
// Erases the section and writes the placement.
void WriteSimWindowPlacement(QSettings& settings, const TSimWindowPlacement& placement);

} // namespace vexa::sim
