#pragma once
// Reading the master's error and event logs into a TErrorLog, and clearing one
// of them in the master. Both run inside the progress display and send only
// through the link's virtual operations and SendWithCode, so any link that
// answers as a master does (the handheld's included) serves them.

#include "model/DateTime.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <string>

namespace vexa {

class TChannelOwner;
class TComInterface;
class TCommProgress;
class TErrorLog;

inline constexpr const char* LogRejectedText = "Get error/event log rejected";
inline constexpr const char* LogNotSupportedText = "The current master module does not support error/event log.";
inline constexpr const char* LogVersionTooOldText = "Not supported in this omKT version. Please upgrade omKT and try again.";
inline constexpr const char* ClearLogRejectedText = "Clearing of log rejected.";

// The log word of the clear message.
enum TMasterLog : uint16_t { mlEventLog = 2, mlErrorLog = 3 };

// Empties log and fills it from the master: who cleared each log and when
// (from protocol 6.03), then every record, one progress step each; the counts
// and first and last dates at the end. The texts of the records come from
// applInfo (the current application for nullptr). Raises EGetError when the
// master refuses the first request, ECommError when it stops answering or
// sends a record the log cannot hold ("Invalid data": a status word beyond a
// byte from a master of the older form), and EOperationCancelled on the
// user's abort (looked at between requests).
void ReceiveErrorLogFromMaster(TComInterface& link, TErrorLog& log, TCommProgress& progress,
                               const TChannelOwner* applInfo = nullptr);

// The clear message (96 data bytes, the code transform left to SendWithCode):
// the identity cut to the wire's slots and the given local date and time.
TIDPMsg ClearLogMessage(TMasterLog which, const std::string& clearedById, const std::string& clearedByLabel,
                        TDateTime when);

// Clears one log in the master with the user's identity and the PC's time,
// then restarts the master (three progress steps). WYK2 masters and masters
// below protocol 4.02 are refused before anything is sent; a refused clear
// raises EGetError "Clearing of log rejected." and the master is not restarted.
void ClearLogInMaster(TComInterface& link, TMasterLog which, TCommProgress& progress);

// The date and time of a record as the master writes them (year minus 2000,
// month, day, hour, minute, second): a month outside 1-12 or a day below 1 or
// above 31 counts as 1; an hour, minute or second out of range as 0; a day
// beyond the month's end as its last day.
TDateTime LogRecordTime(uint8_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);

} // namespace vexa
