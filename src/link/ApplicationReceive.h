#pragma once
// Reading the whole application held by the master module into a TApplInfo
// (the Get command, the read-back after a send, the backup before a
// system-software update), and the comparison of a sent application with the
// one read back. They run inside the progress display; the user's abort is
// looked at between steps.

#include <string>

namespace vexa {

// The refusal of a master that holds no valid application.
inline constexpr const char* InvalidApplicationText =
    "Invalid application. Please send a valid application to the VEXA system and try again.";

class TApplInfo;
class TComInterface;
class TCommProgress;

// Clears appl and fills it from the master: the lists of channels and modules,
// every module, every channel, the application info (and below protocol 6.00
// the languages) and the stored values of the counting and memory channels.
// verifyMode is set only for the read-back inside a send: the progress is then
// neither reset nor given a new maximum, and a master without an application
// is not refused. caption (may be empty) replaces the per-phase captions. On
// success appl is marked saved and sent; on any failure appl is left cleared
// and the exception propagates (ECommError, EGetError, EAppCodeError,
// EOperationCancelled). Either way the measured-channel list of the current
// application is rebuilt afterwards.
void ReceiveApplicationFromMaster(TComInterface& link, TApplInfo& appl, TCommProgress& progress, bool verifyMode,
                                  const std::string& caption);

// Reads every module of appl (ids set) in list order, each followed by its
// full caption as status and one progress step.
void ReceiveApplicationModules(TComInterface& link, TApplInfo& appl, TCommProgress& progress);

// Compares sent (the application sent) with readBack (the one read back) and
// raises EVerifyError "Verify error, application: <field>" (or the module's or
// channel's verify error) at the first difference. The latest-change key and
// date are not compared: the master stamps its own. Returns true otherwise.
bool VerifyApplication(const TApplInfo& sent, const TApplInfo& readBack);

} // namespace vexa
