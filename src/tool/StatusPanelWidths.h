#pragma once
// The widths of the status bar's panels: the message and application panels
// follow the window's width, the simulator panel and the link lamp are fixed,
// the link status takes the rest.

namespace vexa {

struct TStatusPanelWidths {
    int message = 100;
    int application = 200;

    friend bool operator==(const TStatusPanelWidths&, const TStatusPanelWidths&) = default;
};

inline constexpr int SimulatorPanelWidth = 28;
inline constexpr int LinkLampWidth = 19;

// The widths of the two resizable panels for a main window of the given width.
TStatusPanelWidths StatusPanelWidthsFor(int windowWidth);

} // namespace vexa
