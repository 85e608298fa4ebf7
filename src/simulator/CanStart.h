#pragma once
// Starting the simulator's CAN interface when the main window is created, and
// the CAN light's stop and restart. Each step of the start is written to the
// debug log as the interface name, a blank, the step word ("reset", "config",
// "open"), ": " and the status text; "config" and "open" are announced first
// by a line of the name and the word alone.

#include "platform/can/CanInterface.h"
#include "simulator/CanState.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vexa::sim {

inline constexpr const char* NotConfiguredMessage =
    "Could not configure CAN communication. You will not be able to communicate with the master module.";
inline constexpr const char* NotOpenedMessage =
    "Could not open CAN communication. You will not be able to communicate with the master module.";
inline constexpr const char* GraveErrorMessage =
    "Failed gravely to initialize CAN card.\rPlease consider restarting your computer.";


struct TCanStartResult {
    bool active = false;  // the interface runs: the receive thread may start
    TCanState state = CanStopped;
    QString text;         // "Connected", "Not configured", "Not opened", "Grave error"
    QString message;      // the error message to show, empty on success
    int helpContext = 0;
};

// Resets, finds and configures (probing upward), opens and starts CanBus();
// in every case its time then starts at 0.
TCanStartResult StartCanInterface();

struct TCanLightResult {
    TCanState state = CanStopped;
    QString text;
    // The interface was closed, found again and configured: its opening is
    // the caller's to begin (in the background), "OK" once it has opened.
    bool openToBegin = false;
};

// One try to open CanBus() again as it was configured, after its connection
// ended under it: begins the opening and returns at once; `opened` is called
// later, on another thread, with whether the interface is open. Nothing is
// logged: the caller notes the return (LogCanReturn) when it notes it.
void BeginCanReopen(std::function<void(bool opened)> opened);
// Ends a try under way.
void CancelCanReopen();
// Takes the notes of the opening that brought the interface back (the bus
// joined or hosted) and writes them with the interface name and "reopen:
// success" when `note` holds or they differ from those written last time
// (`*lastWritten`, which keeps them).
void LogCanReturn(bool note, QStringList* lastWritten);
// The debug log's line of a loss: the interface name, " lost: " and the
// interface's status text, and the losses not noted since the last one that was.
QString CanLossLine(const QString& statusText, int unnoted);

// A click on the CAN light. Running (state 0, 1 or 3): stop ("Stopped").
// Stopped (2): reset and start; when the reset fails (the interface is closed),
// `beforeReopen` runs, then the interface is closed, reset, found again and
// configured, and its opening is left to the caller (openToBegin; "OK" once
// it has opened, the empty text meanwhile and when it fails); "Grave error" on
// an exception.
TCanLightResult ClickCanLight(TCanState canState, const std::function<void()>& beforeReopen);

} // namespace vexa::sim
