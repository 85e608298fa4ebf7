/*
 * Holds the status bar's panel widths, hint texts and colours as plain functions. Their colours
 * come from the caller's button face, so idle and stopped states match the palette.
 */
#include "simulator/StatusBarRules.h"

#include <algorithm>

namespace vexa::sim {

// Text 60 wide gives max(110, 90) = 110; text 100 wide gives 130.
int CanPanelWidth(int textWidth) { return std::max(110, textWidth + 30); }

// Form 767 with CAN 110 gives 468; a form 400 wide falls to the minimum 120.
int HintPanelWidth(int formWidth, int canPanelWidth) { return std::max(120, formWidth - canPanelWidth - 189); }

QString ApplicationHint(bool applicationEmpty, bool hasApplicationCode)
{
    if (applicationEmpty)
        return QStringLiteral("Application description.");
    return hasApplicationCode
               ? QStringLiteral("Application description. Application is protected by an application code.")
               : QStringLiteral("Application description. Application is not protected by an application code.");
}

QString TrafficHint(int trafficLevel)
{
    if (trafficLevel > 0)
        return QStringLiteral("Incoming CAN traffic...");
    if (trafficLevel < 0)
        return QStringLiteral("CAN handler has terminated. Please restart!");
    return QStringLiteral("No CAN traffic.");
}

QColor LightColour(TCanState canState, const QColor& buttonFace)
{
    switch (canState) {
    case CanRunning:
        return QColor(0x00, 0xFF, 0x00);
    case CanTimedOut:
        return QColor(0xFF, 0xFF, 0x00);
    case CanLost:
        return QColor(0xFF, 0x00, 0x00);
    case CanStopped:
        return buttonFace;
    }
    // Any state outside the four cases above gets the button face.
    return buttonFace;
}

bool LightLowered(TCanState canState) { return canState != CanStopped; }

TTrafficBar TrafficBar(int trafficLevel, int panelHeight, const QColor& buttonFace)
{
    if (trafficLevel > 0)
        return {QColor(0x00, 0xFF, 0x00), std::min(trafficLevel, panelHeight)};
    if (trafficLevel < 0)
        return {QColor(0xFF, 0x00, 0x00), panelHeight};
    return {buttonFace, panelHeight};
}

} // namespace vexa::sim
