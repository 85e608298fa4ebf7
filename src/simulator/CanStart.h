#pragma once
// Starting the simulator's CAN interface when the main window is created, and
// the CAN light's stop and restart. Each step of the start is written to the
// debug log as the interface name, a blank, the step word ("reset", "config",
// "open"), ": " and the status text; "config" and "open" are announced first
// by a line of the name and the word alone.

#include "platform/can/CanInterface.h"

#include <QString>

#include <functional>

namespace vexa::sim {

inline constexpr const char* NotConfiguredMessage =
    "Could not configure CAN communication. You will not be able to communicate with the master module.";
inline constexpr const char* NotOpenedMessage =
    "Could not open CAN communication. You will not be able to communicate with the master module.";
inline constexpr const char* GraveErrorMessage =
    "Failed gravely to initialize CAN card.\rPlease consider restarting your computer.";

// CAN states of the window: running, a simulated module timed out, stopped or
// failed, and the connection lost under the running interface (it is opened
// again by itself).
inline constexpr int CanRunning = 0;
inline constexpr int CanTimedOut = 1;
inline constexpr int CanStopped = 2;
inline constexpr int CanLost = 3;

struct TCanStartResult {
    bool active = false;  // the interface runs: the receive thread may start
    int state = CanStopped;
    QString text;         // "Connected", "Not configured", "Not opened", "Grave error"
    QString message;      // the error message to show, empty on success
    int helpContext = 0;
};

// Resets, finds and configures (probing upward), opens and starts CanBus();
// in every case its time then starts at 0.
TCanStartResult StartCanInterface();

struct TCanLightResult {
    int state = CanStopped;
    QString text;
    bool reopened = false;  // the interface was closed and opened again
};

// Opens CanBus() again as it was configured, after its connection ended under
// it; true when it is open. Only the success is logged (the interface name
// and "reopen: success"): the tries before it are not.
bool ReopenCanInterface();

// A click on the CAN light. Running (state 0, 1 or 3): stop ("Stopped").
// Stopped (2): reset and start; when the reset fails (the interface is closed),
// `beforeReopen` runs, then the interface is closed, reset, found again and
// opened ("OK" on success, an empty text otherwise, "Grave error" on an
// exception).
TCanLightResult ClickCanLight(int canState, const std::function<void()>& beforeReopen);

} // namespace vexa::sim
