/*
 * Carries out the Send and Get transfers and converts the send dialog's choices to message
 * parameters and back. The send runs its checks in a fixed order: master module present,
 * identification, same master type, system-software gates, abort, and operator approval over a
 * modem. Only then does it send a copy of the current application and mark the current one sent.
 * The get reads the master's application into the current one. Both call the started and finished
 * hooks, each only when it is set.
 */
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
    // For example, factory item 1 and adjustable item 1 give WParam 3, which
    // SendOptionsFromMessage reads back as SendAdjustables (3 > 1) and SkipDefaultsImport (3 is
    // odd).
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

void SendApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                            const TApplicationSendOptions& options, const TSendGetHooks& hooks)
{
    if (!current.GetMasterModule())
        throw ESendError(NoMasterModuleText);
    const int applicationType = current.GetMasterType();
    int masterType = applicationType;
    // masterType is handed to the identification and compared with the application's type
    // afterwards, so a mismatch ends the send before any gate is checked.
    const int software = SystemSoftwareNumber(link.IdentifyMaster(true, masterType));
    if (masterType != applicationType)
        throw ESendError(OtherMasterTypeText);
    CheckSystemSoftwareGates(current, static_cast<uint8_t>(masterType), software);
    progress.CheckAborted();

    // Only a modem link asks the operator at the machine; any other link counts as approved.
    const bool approved = !link.IsModem() || ConfirmByOperator(link, masterType, progress, DownloadConfirmation);
    if (!approved) {
        CurrentUserInteraction().ShowMessageBox(NotApprovedText, mkInformation, mbOK, 0, 2);
        Status(hooks, TransmissionAbortedText);
        throw EOperationCancelled(TransmissionAbortedText);
    }

    progress.SetMessage("Please wait...");
    Call(hooks.started);
    // The transfer works on a copy, so current stays as it was; Sent is set only when the send
    // returns without raising.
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
