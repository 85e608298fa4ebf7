#pragma once
// The long-operation convention of the commands that talk to the master: the
// progress dialog is prepared, the transfer is queued to run inside the dialog's
// modal loop, and the dialog is shown modally. The transfer ends the dialog with
// OK; a cancelled transfer ends it with Cancel without a box (the link status
// becomes "Transmission aborted"); any other failure is
// shown while the dialog is still visible, the link status becomes
// "Transmission aborted", and the dialog ends with Cancel. After the user pressed
// the abort button the dialog is gone and a failure is not shown.

#include "link/LongOperation.h"

#include <string>

namespace vexa {

class TCommProgressDlg;

struct TLongOperation {
    std::string Caption;        // for example "Receiving..."
    bool Sending = false;       // data goes to the master
    int ProgressMax = -1;       // the number of steps when known
    TTransfer Transfer;
    std::string Message = PleaseWaitText; // the first status line
};

// Runs operation in dialog; returns mrOk or mrCancel. Refused with mrCancel,
// changing nothing, while the dialog or another transfer runs.
int RunLongOperation(TCommProgressDlg& dialog, const TLongOperation& operation);

} // namespace vexa
