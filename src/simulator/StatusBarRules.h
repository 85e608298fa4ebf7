#pragma once
// The simulator's status bar: its five panels, their first texts and widths,
// the hints by panel, the CAN light's colours and the traffic bar.

#include "simulator/CanState.h"

#include <QColor>
#include <QString>

namespace vexa::sim {

enum TStatusPanel { HintPanel = 0, ApplicationPanel = 1, TrafficPanel = 2, LightPanel = 3, CanPanel = 4 };
inline constexpr int StatusPanelCount = 5;

inline constexpr const char* WelcomeText = "Welcome to VEXAsimulate!";
inline constexpr const char* ApplicationPanelText = "Application description";
inline constexpr const char* CanPanelText = "CAN";
// The first widths; the hint panel's and the CAN panel's change with the window.
inline constexpr int InitialPanelWidths[StatusPanelCount] = {400, 150, 19, 19, 50};
inline constexpr int ApplicationTextWidth = 150;

// The CAN panel: at least 110 pixels, else the text's width and 30.
int CanPanelWidth(int textWidth);
// The hint panel: at least 120 pixels, else what the window leaves beside the
// CAN panel and the three fixed panels (189 pixels).
int HintPanelWidth(int formWidth, int canPanelWidth);

// The hints shown for the panel under the mouse; empty for the hint panel.
QString ApplicationHint(bool applicationEmpty, bool hasApplicationCode);
QString TrafficHint(int trafficLevel);

// The CAN light: lime while running, yellow after a module's time-out, red
// while a lost connection is opened again, the button face when stopped or
// failed; raised (not lowered) only when stopped or failed.
QColor LightColour(TCanState canState, const QColor& buttonFace);
bool LightLowered(TCanState canState);

// The traffic bar: above 0 a lime bar of that many pixels from the bottom (at
// most the panel's height); 0 the button face; below 0 red.
struct TTrafficBar {
    QColor colour;
    int height = 0;  // pixels from the bottom; the whole panel for 0 and below
};
TTrafficBar TrafficBar(int trafficLevel, int panelHeight, const QColor& buttonFace);

} // namespace vexa::sim
