#pragma once
// The core of every long operation on the master: run the transfer, and turn
// its end into a modal result. A cancelled transfer (EOperationCancelled) ends
// silently with mrCancel; any other failure is handed to reportFailure and ends
// with mrCancel; success is mrOk. While the transfer runs, its progress is the
// running transfer's (link/RunningTransfer.h). The progress dialog runs this
// inside its modal loop; tests and the command line run it directly on a
// headless progress.

#include "link/CommProgress.h"

#include <functional>
#include <string>

namespace vexa {

inline constexpr const char* PleaseWaitText = "Please wait...";
inline constexpr const char* NotConnectedText =
    "Not connected to a master module. Please connect and try again.";
inline constexpr const char* UnexpectedProblemText = "An unexpected problem occured. Please try again.";

struct TTransferFailure {
    std::string Text;
    int HelpContext = 0;
};

using TTransfer = std::function<void(TCommProgress&)>;
using TFailureReport = std::function<void(const TTransferFailure&)>;

// Runs transfer on progress; see above.
int RunTransfer(TCommProgress& progress, const TTransfer& transfer, const TFailureReport& reportFailure);

// The usual report of a failed transfer: the message box with the failure's
// text and help context (error, OK), then linkStatus("Transmission aborted")
// when linkStatus is set.
void ShowTransferFailure(const TTransferFailure& failure,
                         const std::function<void(const std::string&)>& linkStatus);

} // namespace vexa
