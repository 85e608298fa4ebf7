#pragma once
// Sending a whole application to the master module: the identification, the
// questions about the application the master holds, the import of the
// master's factory defaults and stored values, the send of the application
// info, modules, channels, adjustables and stored values, the read-back and
// verify, and the restart of the master. Runs inside the progress display;
// the user's abort is looked at between steps.
#include <functional>
#include <string>

namespace vexa {

class TApplInfo;
class TComInterface;
class TCommProgress;

struct TApplicationSendOptions {
    // Send the application's adjustable values (else the master rewrites its
    // adjustable properties itself).
    bool SendAdjustables = false;
    // Do not take the factory defaults of the adjustable channels from the master.
    bool SkipDefaultsImport = false;
    // Read the stored values of the master and send them back.
    bool KeepStoredValues = false;
    // Send stored values of zero.
    bool ResetStoredValues = false;
    // Replaces the per-phase captions when not empty.
    std::string Caption;
    // Do not ask about a different description or a lower version.
    bool NoQuestions = false;
    // Told once the master has answered the last request: it holds the
    // application, verified, even when the user's abort ends the send after it.
    std::function<void()> Delivered;
};

// Sends appl (a copy of the current application; it takes the imported
// defaults and stored values) to the master, reads it back and verifies it.
// Raises on any failure: the link's exceptions, EVerifyError (after the master
// was restarted), EOperationCancelled "Transmission aborted" on the user's
// abort or a declined question. On success appl is marked sent.
void SendApplicationToMaster(TComInterface& link, TApplInfo& appl, TCommProgress& progress,
                             TApplicationSendOptions options);

} // namespace vexa
