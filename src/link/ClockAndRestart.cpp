/*
 * Sends the clock message and the restart control message to the master. Each waits for cmdAck
 * with retries and sets the progress text before and after. A failed send raises out; only the
 * clock's invalid-form error is turned into the not-supported text.
 */
#include "link/ClockAndRestart.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/LongOperation.h"
#include "link/OperatorConfirmation.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/MessageBoxTypes.h"
#include "model/ProtocolErrors.h"
#include "model/UserInteraction.h"

namespace vexa {

void SetClockCommand(TComInterface& link, TCommProgress& progress)
{
    const TIDPMsg clock = CreateClockMessage();
    progress.SetMessage(SyncingClockText);
    try {
        link.SendAndWaitOrRaise(clock, cmdAck, ReplyTimeout, true);
    } catch (const ECommError& e) {
        // peInvalidForm is what a master answers to a command it does not know.
        if (e.Message() == ProtocolErrorText(peInvalidForm))
            throw ECommError(ClockNotSupportedText);
        throw;
    }
    progress.SetMessage(SendOkText);
}

void RestartMasterCommand(TComInterface& link, int masterType, TCommProgress& progress,
                          const std::function<void(const std::string&)>& linkStatus)
{
    // Over a serial cable no confirmation is asked, so approved is true at once.
    const bool approved = !link.IsModem() || ConfirmByOperator(link, masterType, progress, RestartConfirmation);
    if (!approved) {
        CurrentUserInteraction().ShowMessageBox(RestartNotApprovedText, mkInformation, mbOK, 0, 2);
        if (linkStatus)
            linkStatus(TransmissionAbortedText);
        throw EOperationCancelled(TransmissionAbortedText);
    }
    progress.SetMessage(PleaseWaitText);
    TIDPMsg restart(cmdControl);
    restart.SetDataLength(2);
    // Two data bytes: the word ResetMasterControl (1) at 0.
    restart.SetWord(0, ResetMasterControl);
    progress.SetMessage(RestartingMasterText);
    link.SendAndWaitOrRaise(restart, cmdAck, ReplyTimeout, true);
    progress.SetMessage(SendOkText);
}

} // namespace vexa
