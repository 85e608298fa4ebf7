#include "link/SendGetCommands.h"

#include "link/ApplicationReceive.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "link/SendGates.h"
#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "model/Version.h"

namespace vexa {

namespace {

constexpr uint16_t DisplayMessageLength = 92;
constexpr uint16_t UnknownCommandCode = 2;

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void Status(const TSendGetHooks& hooks, const std::string& text)
{
    if (hooks.linkStatus)
        hooks.linkStatus(text);
}

} // namespace

TSendMessageParams SendMessageParams(int factoryItem, int adjustableItem, int storedItem)
{
    return {factoryItem + 2 * adjustableItem, storedItem};
}

TApplicationSendOptions SendOptionsFromMessage(std::intptr_t wParam, std::intptr_t lParam)
{
    TApplicationSendOptions options;
    options.SendAdjustables = wParam > 1;
    options.SkipDefaultsImport = (wParam % 2) != 0;
    options.KeepStoredValues = lParam == 0;
    options.ResetStoredValues = lParam == 2;
    options.NoQuestions = false;
    return options;
}

TIDPMsg DownloadConfirmationMessage()
{
    TIDPMsg msg(cmdDisplayMessage);
    msg.SetDataLength(DisplayMessageLength);
    msg.SetOemString(0, "Stop the machine and");
    msg.SetOemString(30, "confirm application download!");
    msg.SetOemString(60, "START");
    msg.SetOemString(70, "CANCEL");
    msg.SetWord(90, ConfirmationTimeoutSeconds);
    return msg;
}

bool ApprovedByDisplayAnswer(const TIDPMsg& reply)
{
    // Only the operator's F1 approves: an error reply's code (6 is "no
    // response") is no key.
    return reply.GetCommand() == cmdDisplayAnswer && reply.GetDataLength() >= 2 && reply.GetWord(0) == ApproveKey;
}

bool ConfirmDownloadByOperator(TComInterface& link, int masterType, TCommProgress& progress)
{
    progress.SetMessage(WaitingForConfirmationText);
    const TVersion& expected = ExpectedIdpVersions[size_t(masterType)];
    IdentifyMessage.SetByte(1, expected.Major());
    IdentifyMessage.SetByte(2, expected.Minor());
    link.SendAndWaitOrRaise(IdentifyMessage, cmdIdentifyReply, ReplyTimeout, true);

    const TIDPMsg& reply = link.SendAndWaitOrRaise(DownloadConfirmationMessage(), -1,
                                                   ReplyTimeout + ConfirmationTimeoutSeconds * 1000u, false);
    if (reply.GetCommand() == cmdError && reply.GetDataLength() >= 1 && reply.GetByte(0) == UnknownCommandCode)
        return CurrentUserInteraction().ShowMessageBox(ConfirmationNotSupportedText, mkWarning, mbOK | mbCancel, 0,
                                                       2) == mrOk;
    return ApprovedByDisplayAnswer(reply);
}

void SendApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                            const TApplicationSendOptions& options, const TSendGetHooks& hooks)
{
    if (!current.GetMasterModule())
        throw ESendError(NoMasterModuleText);
    const int applicationType = current.GetMasterType();
    int masterType = applicationType;
    const int software = SystemSoftwareNumber(link.IdentifyMaster(true, masterType));
    if (masterType != applicationType)
        throw ESendError(OtherMasterTypeText);
    CheckSystemSoftwareGates(current, static_cast<uint8_t>(masterType), software);

    const bool approved = !link.IsModem() || ConfirmDownloadByOperator(link, masterType, progress);
    if (!approved) {
        CurrentUserInteraction().ShowMessageBox(NotApprovedText, mkInformation, mbOK, 0, 2);
        Status(hooks, TransmissionAbortedText);
        throw EOperationCancelled(TransmissionAbortedText);
    }

    progress.SetMessage("Please wait...");
    Call(hooks.started);
    TApplInfo copy;
    copy.Assign(current);
    SendApplicationToMaster(link, copy, progress, options);
    current.Sent = true;
    Call(hooks.finished);
}

void GetApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                           const TSendGetHooks& hooks)
{
    Call(hooks.started);
    ReceiveApplicationFromMaster(link, current, progress, false, {});
    Call(hooks.finished);
}

} // namespace vexa
