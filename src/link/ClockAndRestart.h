#pragma once
// Two small operations on the master module, run inside the progress display:
// setting its real-time clock to the PC's date and time, and restarting it
// (over a modem only after the operator at the machine approved). Both raise on
// failure; the long-operation convention shows the failure.

#include <functional>
#include <string>

namespace vexa {

class TComInterface;
class TCommProgress;

inline constexpr const char* SyncingClockText = "Syncing clock";
inline constexpr const char* ClockNotSupportedText = "Realtime clock is not supported by remote VEXA system.";
inline constexpr const char* SendOkText = "Send OK";
inline constexpr const char* RestartWarningText =
    "The master module will be restarted. Make sure that the machine is not moving and the engine is shut down. "
    "Click \"OK\" to restart or \"Cancel\" to continue without restart.";
inline constexpr const char* RestartNotApprovedText = "User did not approve restart. Operation is aborted.";
inline constexpr const char* RestartingMasterText = "Restarting master";
// The control sub-command that restarts the master.
inline constexpr uint16_t ResetMasterControl = 1;

// Sends the clock message. A master without a real-time clock (it does not
// know the command) raises ECommError ClockNotSupportedText; other failures
// raise as they came.
void SetClockCommand(TComInterface& link, TCommProgress& progress);

// Restarts the master: over a modem the operator confirms first (the
// identification uses the protocol version of masterType, the application's
// master type). Not approved: the information box, linkStatus("Transmission
// aborted") and EOperationCancelled.
void RestartMasterCommand(TComInterface& link, int masterType, TCommProgress& progress,
                          const std::function<void(const std::string&)>& linkStatus);

} // namespace vexa
