#include "link/ChannelTransfer.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/SendWithCode.h"

#include "model/Channel.h"
#include "model/ChannelFunctionMsg.h"
#include "model/ChannelMsg.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Module.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <string>

namespace vexa {

namespace {

// A modem line drops frames more often than a cable: the channel message gets
// whole extra attempts there, with a pause for the line to settle.
constexpr int ModemAttempts = 3;
constexpr uint32_t ModemPauseMs = 3000;

// From this protocol the IAC function travels in cmdChannelFunction.
constexpr uint16_t IacFunctionMsgProtocol = 602;

// The state word (state + 1) of cmdChannelFunction.
constexpr uint16_t FunctionStatePos = 4;

// Where the parameters of a code-carrying request start.
constexpr uint16_t CodeRequestIdPos = 16;

std::string GetErrorText(const TChannel& channel, const char* what)
{
    return std::string("An error occured when receiving ") + what + "\"" + channel.GetLocationText() + "\".";
}

bool IsJ1939Output(uint8_t kind)
{
    return kind == ctJGAS || kind == ctJAOUT || kind == ctJDOUT;
}

void SendAcknowledged(TComInterface& link, const TIDPMsg& msg)
{
    link.SendAndWaitOrRaise(msg, cmdAck, ReplyTimeout, true);
}

void SendChannelMsg(TComInterface& link, const TIDPMsg& msg, TCommProgress& progress)
{
    const int attempts = link.IsModem() ? ModemAttempts : 1;
    for (int attempt = 1;; ++attempt) {
        progress.CheckAborted();
        try {
            SendAcknowledged(link, msg);
            return;
        } catch (const ECommError&) {
            if (attempt >= attempts)
                throw;
        }
        link.Port().WaitFor(ModemPauseMs);
    }
}

// A code-carrying request naming the channel; the code goes in at 0-15.
TIDPMsg ChannelRequest(uint16_t command, const TChannel& channel)
{
    TIDPMsg msg(command);
    msg.SetLongInt(CodeRequestIdPos, channel.GetId());
    return msg;
}

// Sends a channel request and returns the reply when it is the expected
// command for this channel.
const TIDPMsg& Request(TComInterface& link, TIDPMsg& msg, uint16_t replyCommand, const TChannel& channel,
                       const char* what, TCommProgress& progress)
{
    const TIDPMsg& reply = SendWithCode(link, msg, ReplyTimeout, false, &progress);
    if (reply.GetCommand() != replyCommand)
        throw EGetError(GetErrorText(channel, what));
    CheckChannelMsgId(channel, reply);
    return reply;
}

bool FunctionTravelsApart(uint8_t kind)
{
    if (kind == ctIAC)
        return ConnectedIdpVersion.GetNumber() >= IacFunctionMsgProtocol;
    return !FunctionListTypes(kind).empty();
}

bool HasAdjustablesToSend(const TChannel& channel)
{
    switch (channel.Kind) {
    case ctVIN: case ctFIN: case ctFP: case ctSMSIN: return channel.Adjustable[0];
    case ctCOUT: case ctPWM: return channel.IsAdjustable();
    default: return false;
    }
}

} // namespace

void CheckChannelFitsMessages(const TChannel& channel)
{
    try {
        CreateChannelMsg(channel);
        const int states = FunctionStateCount(channel);
        for (int state = 0; state < states; ++state)
            CreateChannelFunctionMsg(channel, state);
        if (HasAdjustables(channel.Kind))
            CreateAdjustablesMsg(channel);
    } catch (const ECommError&) {
        throw ESendError("The object lists of channel \"" + channel.GetDisplayName() + "\" (" +
                         channel.GetLocationText() +
                         ") do not fit in one message. Please remove objects from the channel.");
    }
}

void SendChannelToMaster(TComInterface& link, TChannel& channel, TCommProgress& progress)
{
    if (IsJ1939Output(channel.Kind))
        if (const TModule* module = channel.GetModule())
            channel.SetJ1939SourceAddress(static_cast<uint8_t>(module->SenderAddress));
    SendChannelMsg(link, CreateChannelMsg(channel), progress);

    const int states = FunctionStateCount(channel);
    for (int state = 0; state < states; ++state) {
        progress.CheckAborted();
        SendAcknowledged(link, CreateChannelFunctionMsg(channel, state));
    }
}

bool SendChannelAdjustables(TComInterface& link, const TChannel& channel, TCommProgress& progress)
{
    if (!HasAdjustablesToSend(channel))
        return false;
    progress.CheckAborted();
    SendAcknowledged(link, CreateAdjustablesMsg(channel));
    return true;
}

void ReceiveChannelFromMaster(TComInterface& link, TChannel& channel, TCommProgress& progress)
{
    progress.CheckAborted();
    TIDPMsg get = ChannelRequest(cmdGetChannel, channel);
    ReadChannelMsg(channel, Request(link, get, cmdChannel, channel, "channel ", progress));

    if (FunctionTravelsApart(channel.Kind)) {
        // The state count follows the MultiState just received.
        const int states = FunctionStateCount(channel);
        for (int state = 0; state < states; ++state) {
            progress.CheckAborted();
            TIDPMsg msg = ChannelRequest(cmdGetChannelFunction, channel);
            msg.SetWord(CodeRequestIdPos + 4, static_cast<uint16_t>(state + 1));
            const TIDPMsg& reply = Request(link, msg, cmdChannelFunction, channel, "function for channel ", progress);
            // The function of another state must not land in this one.
            if (reply.GetWord(FunctionStatePos) != state + 1)
                throw ECommError(ProtocolErrorText(peInvalidData));
            ReadChannelFunctionMsg(channel, reply, state);
        }
    }

    if (HasAdjustables(channel.Kind)) {
        progress.CheckAborted();
        TIDPMsg msg = ChannelRequest(cmdGetAdjustables, channel);
        const TIDPMsg& reply = Request(link, msg, cmdAdjustables, channel, "adjustables for channel ", progress);
        // A handheld that holds no adjustables for the channel answers with its
        // id alone: the channel keeps what its properties brought.
        if (!link.AnswersFromHandheld() || reply.GetDataLength() > 4)
            ReadAdjustablesMsg(channel, reply);
    }
}

} // namespace vexa
