#pragma once
// The transfers of the Send and Get commands as they run inside the progress
// display: the send checks the application's master against the connected one,
// the system-software gates and, over a modem, the operator's confirmation at
// the machine before it sends a copy of the current application; the get reads
// the master's application into the current one. Both raise on failure (the
// long-operation convention turns that into the error box); a send that the
// operator does not approve raises EOperationCancelled after saying so.

#include "link/ApplicationSend.h"
#include "link/OperatorConfirmation.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vexa {

class TApplInfo;
class TComInterface;
class TCommProgress;

inline constexpr const char* NoMasterModuleText =
    "This application does not contain any master module. Please add one and try again.";
inline constexpr const char* OtherMasterTypeText =
    "This application contains another type of master module than the type of the master you are trying to send "
    "it to. Please connect to the correct type of master module and try again.";
inline constexpr const char* NotApprovedText =
    "User did not approve download of new application. Transmission is aborted.";
inline constexpr const char* GetOkText = "Get OK";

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

// What the commands ask of the tool around the transfer itself.
struct TSendGetHooks {
    // Before the transfer (the trace panel's automatic control resets and waits).
    std::function<void()> started;
    // After a successful transfer (the trace panel stops; the beep).
    std::function<void()> finished;
    // A line for the link-status panel only.
    std::function<void(const std::string&)> linkStatus;
};

// The send transfer: master present, identification (exact), same master type,
// gates, the confirmation over a modem, then a copy of current is sent with
// options; on success current is marked sent.
void SendApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                            const TApplicationSendOptions& options, const TSendGetHooks& hooks);

// The get transfer: the master's application into current (emptied on failure).
void GetApplicationCommand(TComInterface& link, TApplInfo& current, TCommProgress& progress,
                           const TSendGetHooks& hooks);

} // namespace vexa
