#pragma once
// The transfers of the Send and Get commands as they run inside the progress
// display: the send checks the application's master against the connected one,
// the system-software gates and, over a modem, the operator's confirmation at
// the machine before it sends a copy of the current application; the get reads
// the master's application into the current one. Both raise on failure (the
// long-operation convention turns that into the error box); a send that the
// operator does not approve raises EOperationCancelled after saying so.

#include "link/ApplicationSend.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vexa {

class TApplInfo;
class TComInterface;
class TCommProgress;
class TIDPMsg;

inline constexpr const char* NoMasterModuleText =
    "This application does not contain any master module. Please add one and try again.";
inline constexpr const char* OtherMasterTypeText =
    "This application contains another type of master module than the type of the master you are trying to send "
    "it to. Please connect to the correct type of master module and try again.";
inline constexpr const char* WaitingForConfirmationText = "Waiting for confirmation...";
inline constexpr const char* ConfirmationNotSupportedText =
    "User confirmation is not supported by remote system. Make sure that the remote machine is not moving and the "
    "engine is shut down. Click \"OK\" to start download or \"Cancel\" to continue without download.";
inline constexpr const char* NotApprovedText =
    "User did not approve download of new application. Transmission is aborted.";
inline constexpr const char* GetOkText = "Get OK";

// The operator's display at the machine: how long it waits for a key.
inline constexpr uint16_t ConfirmationTimeoutSeconds = 20;
// The key of the display answer that approves (F1, "START").
inline constexpr uint16_t ApproveKey = 6;

// The choices of the send dialog as the send message carries them: WParam =
// factory item + 2 x adjustable item, LParam = stored item.
struct TSendMessageParams {
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
};
TSendMessageParams SendMessageParams(int factoryItem, int adjustableItem, int storedItem);
// The parameters of a send that the "/send" command line runs without its dialog.
inline constexpr TSendMessageParams CommandLineSendParams{1, 0};
// The flags of the send sequence for the message's parameters.
TApplicationSendOptions SendOptionsFromMessage(std::intptr_t wParam, std::intptr_t lParam);

// The display message that asks the operator to confirm the download.
TIDPMsg DownloadConfirmationMessage();
// True only for a display answer whose key is F1.
bool ApprovedByDisplayAnswer(const TIDPMsg& reply);

// What the commands ask of the tool around the transfer itself.
struct TSendGetHooks {
    // Before the transfer (the trace panel's automatic control resets and waits).
    std::function<void()> started;
    // After a successful transfer (the trace panel stops; the beep).
    std::function<void()> finished;
    // A line for the link-status panel only.
    std::function<void(const std::string&)> linkStatus;
};

// Over a modem: asks the operator at the machine (see above); true when the
// download is approved. The identified master type gives the protocol version
// of the identification sent once more.
bool ConfirmDownloadByOperator(TComInterface& link, int masterType, TCommProgress& progress);

// The send transfer: master present, identification (exact), same master type,
// gates, the confirmation over a modem, then a copy of current is sent with
// options; on success current is marked sent.
void SendApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                            const TApplicationSendOptions& options, const TSendGetHooks& hooks);

// The get transfer: the master's application into current (emptied on failure).
void GetApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                           const TSendGetHooks& hooks);

} // namespace vexa
