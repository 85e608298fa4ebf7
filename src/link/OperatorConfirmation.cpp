/*
 * Builds the display message that asks the operator at the machine, and decides from the reply
 * whether the operation may go on. ConfirmByOperator first sends the shared identify message,
 * carrying the protocol version expected for the master type. It then sends the display message
 * and waits the reply timeout plus the display's own twenty seconds. An invalid-form error reply
 * hands the decision to a message box on the PC; any other reply approves only when it is a
 * display answer with key F1. The progress's abort is checked before each send and after the
 * display reply.
 */
#include "link/OperatorConfirmation.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/MessageBoxTypes.h"
#include "model/ProtocolErrors.h"
#include "model/UserInteraction.h"
#include "model/Version.h"

namespace vexa {

namespace {

// The data holds four text fields at offsets 0, 30, 60 and 70, with the time-out word at 90 ending
// the data.
constexpr uint16_t DisplayMessageLength = 92;

} // namespace

const TOperatorConfirmation DownloadConfirmation{
    "confirm application download!", "START",
    "User confirmation is not supported by remote system. Make sure that the remote machine is not moving and the "
    "engine is shut down. Click \"OK\" to start download or \"Cancel\" to continue without download."};

const TOperatorConfirmation RestartConfirmation{
    "confirm master restart!", "RESTART",
    "User confirmation is not supported by remote system. Make sure that the remote machine is not moving and the "
    "engine is shut down. Click \"OK\" to restart or \"Cancel\" to continue without restart."};

TIDPMsg OperatorConfirmationMessage(const TOperatorConfirmation& confirmation)
{
    TIDPMsg msg(cmdDisplayMessage);
    msg.SetDataLength(DisplayMessageLength);
    msg.SetOemString(0, "Stop the machine and");
    // The question fills the second row at offset 30; the F1 caption has the ten bytes up to
    // offset 70.
    msg.SetOemString(30, confirmation.Question);
    msg.SetOemString(60, confirmation.ApproveCaption);
    msg.SetOemString(70, "CANCEL");
    // The third button stays without a caption.
    msg.SetWord(90, ConfirmationTimeoutSeconds);
    return msg;
}

bool ApprovedByDisplayAnswer(const TIDPMsg& reply)
{
    // Only the operator's F1 approves: an error reply's code (6 is "no
    // response") is no key.
    return reply.GetCommand() == cmdDisplayAnswer && reply.GetDataLength() >= 2 && reply.GetWord(0) == ApproveKey;
}

bool ConfirmByOperator(TComInterface& link, int masterType, TCommProgress& progress,
                       const TOperatorConfirmation& confirmation)
{
    progress.CheckAborted();
    progress.SetMessage(WaitingForConfirmationText);
    // masterType must be a valid index into ExpectedIdpVersions.
    const TVersion& expected = ExpectedIdpVersions[size_t(masterType)];
    // The shared identify message is changed in place: bytes 1 and 2 carry the expected major and
    // minor version and stay set afterwards.
    IdentifyMessage.SetByte(1, expected.Major());
    IdentifyMessage.SetByte(2, expected.Minor());
    // This raises on failure, so the display message goes only to a master that answered the
    // identification.
    link.SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, ReplyTimeout, true);

    progress.CheckAborted();
    // Command -1 accepts any reply, so an error reply reaches the checks below instead of raising;
    // the wait is ReplyTimeout plus 20 000 ms.
    const TIDPMsg& reply = link.SendAndWaitOrRaise(OperatorConfirmationMessage(confirmation), -1,
                                                   ReplyTimeout + ConfirmationTimeoutSeconds * 1000u, false);
    progress.CheckAborted();
    // Only the invalid-form error means the master lacks the display message; the user then
    // answers the warning box, and OK approves.
    if (reply.GetCommand() == cmdError && reply.GetDataLength() >= 1 && reply.GetByte(0) == peInvalidForm)
        return CurrentUserInteraction().ShowMessageBox(confirmation.NotSupportedText, mkWarning, mbOK | mbCancel, 0,
                                                       2) == mrOk;
    return ApprovedByDisplayAnswer(reply);
}

} // namespace vexa
