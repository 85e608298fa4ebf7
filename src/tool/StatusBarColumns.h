#pragma once
// Which panel of the status bar a column belongs to, the hint shown there and
// what a press there does. Panel boundaries are the running sums of the panel
// widths from the bar's left edge.

#include "tool/StatusPanelWidths.h"

#include <QString>
#include <Qt>

namespace vexa {

enum class TStatusPanel { Message, Application, Simulator, LinkLamp, LinkStatus };

// What the bar shows, as far as hints and clicks depend on it.
struct TStatusBarFacts {
    bool applicationEmpty = true;
    bool applicationHasCode = false;
    bool simulatorConnected = false;
    bool online = false;
    // Why the link to the simulator could not be set up at all (empty: it could).
    QString simulatorLinkRefused;
};

// The panel under column x.
TStatusPanel StatusPanelAt(int x, TStatusPanelWidths widths);

// The bar's hint over column x (empty over the message panel).
QString StatusBarHintAt(int x, TStatusPanelWidths widths, const TStatusBarFacts& facts);

enum class TStatusBarClick {
    None,
    SimulatorNotice, // the file notice to the simulator, on request
    ToggleCommInfo,  // the link trace panel slides in or out
    ToggleLinkPort,  // measuring stops, the port closes or opens
};

// A press of the button at column x. Only a press without modifier keys that
// is no double click counts.
TStatusBarClick StatusBarClickAt(int x, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick,
                                 TStatusPanelWidths widths, const TStatusBarFacts& facts);

} // namespace vexa
