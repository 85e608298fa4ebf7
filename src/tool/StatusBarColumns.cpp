/*
 * Maps a column of the status bar to a panel, a hint and a click action. Panel left edges are
 * running sums: the application panel starts at the message width, the simulator panel after the
 * application width, the lamp after SimulatorPanelWidth (28) and the link status after
 * LinkLampWidth (19). With the default widths {100, 200} the edges are 100, 300, 328 and 347.
 * Panel lookup uses half-open ranges; clicks use strict bounds, so a panel's left edge column does
 * not count for a click.
 */
#include "tool/StatusBarColumns.h"

namespace vexa {

namespace {

// Each field is the x where that panel begins; the message panel always begins at 0.
struct TBoundaries {
    int application; // left edge of each panel
    int simulator;
    int lamp;
    int status;
};

TBoundaries BoundariesOf(TStatusPanelWidths widths)
{
    TBoundaries edges{};
    edges.application = widths.message;
    edges.simulator = edges.application + widths.application;
    edges.lamp = edges.simulator + SimulatorPanelWidth;
    edges.status = edges.lamp + LinkLampWidth;
    return edges;
}

} // namespace

TStatusPanel StatusPanelAt(int x, TStatusPanelWidths widths)
{
    const TBoundaries edges = BoundariesOf(widths);
    // Half-open ranges: x 99 is Message and x 100 is Application. Any negative x also falls to
    // Message.
    if (x < edges.application)
        return TStatusPanel::Message;
    if (x < edges.simulator)
        return TStatusPanel::Application;
    if (x < edges.lamp)
        return TStatusPanel::Simulator;
    if (x < edges.status)
        return TStatusPanel::LinkLamp;
    return TStatusPanel::LinkStatus;
}

QString StatusBarHintAt(int x, TStatusPanelWidths widths, const TStatusBarFacts& facts)
{
    switch (StatusPanelAt(x, widths)) {
    case TStatusPanel::Message:
        return {};
    case TStatusPanel::Application:
        // With no application loaded the hint leaves out the application code sentence.
        if (facts.applicationEmpty)
            return QStringLiteral("Application description.");
        return facts.applicationHasCode
                   ? QStringLiteral("Application description. Application is protected by an application code.")
                   : QStringLiteral("Application description. Application is not protected by an application code.");
    case TStatusPanel::Simulator:
        // A refusal reason overrides the connected flag, so a refused link never reads as
        // connected.
        if (!facts.simulatorLinkRefused.isEmpty())
            return QStringLiteral("Not connected to VEXAsimulate: ") + facts.simulatorLinkRefused;
        return facts.simulatorConnected ? QStringLiteral("Connected to VEXAsimulate. Click here to sync.")
                                        : QStringLiteral("Not connected to VEXAsimulate.");
    case TStatusPanel::LinkLamp:
        return facts.online ? QStringLiteral("Online. Connected to master module.")
                            : QStringLiteral("Offline. Not connected to master module.");
    case TStatusPanel::LinkStatus:
        break;
    }
    // LinkStatus, the last panel, leaves the switch and gets this hint.
    return QStringLiteral("Com port status.");
}

TStatusBarClick StatusBarClickAt(int x, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                                 TStatusPanelWidths widths, const TStatusBarFacts& facts)
{
    // Any modifier key or a double click gives no action.
    if (doubleClick || modifiers != Qt::NoModifier)
        return TStatusBarClick::None;
    const TBoundaries edges = BoundariesOf(widths);
    // Strict on both sides: with the default edges only x 301 to 327 counts, and only while the
    // simulator is connected.
    if (button == Qt::LeftButton && x > edges.simulator && x < edges.lamp && facts.simulatorConnected)
        return TStatusBarClick::SimulatorNotice;
    // A right press anywhere from the lamp's left edge to the bar's end (x 328 and above with the
    // defaults) toggles the trace panel.
    if (button == Qt::RightButton && x >= edges.lamp)
        return TStatusBarClick::ToggleCommInfo;
    // A left press inside the lamp, x 329 to 346 with the default edges, opens or closes the port.
    if (button == Qt::LeftButton && x > edges.lamp && x < edges.status)
        return TStatusBarClick::ToggleLinkPort;
    return TStatusBarClick::None;
}

} // namespace vexa
