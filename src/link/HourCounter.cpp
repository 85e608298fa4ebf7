/*
 * Reads and changes a channel value in the master after confirming that it runs the tool's
 * application. Each entry point first identifies the master exactly, which also sets
 * ConnectedIdpVersion, and the value request is then chosen by that version; a change reads the
 * value once before setting it.
 */
#include "link/HourCounter.h"

#include "link/ApplicationCompare.h"
#include "link/ApplicationReceive.h"
#include "link/ClockAndRestart.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/SendWithCode.h"
#include "model/ApplInfo.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Numbers.h"
#include "model/ProtocolErrors.h"
#include "model/StatusTexts.h"
#include "model/Version.h"

namespace vexa {

namespace {

// The channel id goes at 16 and the value at 20, four bytes each, so the data ends at 24.
constexpr uint16_t SetValueLength = 24;
// Byte 6 of the identification reply: the master holds a valid application.
constexpr uint16_t HoldsApplicationByte = 6;

// IdAt is where the channel id goes, and the request's data ends right after it; ValueAt is where
// the reply's value starts.
struct TValueRequest {
    uint16_t Command;
    uint16_t Reply;
    uint16_t IdAt;
    uint16_t ValueAt; // the status byte follows the 24-bit value
};

// Below protocol 6.00 the old request; its reply has the value at 10.
TValueRequest ValueRequestFor(const TVersion& protocol)
{
    if (protocol < TVersion(6, 0))
        return {cmdGetValueOld, cmdValueOld, 6, 10};
    return {cmdGetValue, cmdMeasValues, 8, 12};
}

} // namespace

void CheckMasterHoldsApplication(TComInterface& link, const TApplInfo& appl, TCommProgress& progress)
{
    progress.SetMessage(CheckingCompatibilityText);
    int masterType = appl.GetMasterType();
    // A copy of the type, so appl is not changed by the identification; true asks for the exact
    // protocol version.
    const TIDPMsg& identity = link.IdentifyMaster(true, masterType);
    if (identity.GetByte(HoldsApplicationByte) == 0)
        throw ECommError(InvalidApplicationText);
    CompareApplicationWithMaster(link, appl, &progress);
}

int32_t ReadChannelValue(TComInterface& link, int32_t channelId)
{
    const TValueRequest request = ValueRequestFor(ConnectedIdpVersion);
    TIDPMsg msg(request.Command);
    msg.SetDataLength(uint16_t(request.IdAt + 4));
    msg.SetLongInt(request.IdAt, channelId);
    const TIDPMsg& reply = link.SendAndWaitOrRaise(msg, request.Reply, ReplyTimeout, true);
    // The value and its status must both be there.
    if (reply.GetDataLength() < request.ValueAt + 4)
        throw ECommError(ProtocolErrorText(peInvalidData));
    const uint8_t status = reply.GetByte(uint16_t(request.ValueAt + 3));
    if (status == UndefinedChannelStatus)
        throw ESendError(StatusCodeText(status));
    return reply.GetInt24(request.ValueAt);
}

int32_t ReadHourCounter(TComInterface& link, const TApplInfo& appl, int32_t channelId, TCommProgress& progress)
{
    CheckMasterHoldsApplication(link, appl, progress);
    progress.SetMessage(GetValueText);
    return ReadChannelValue(link, channelId);
}

void ChangeHourCounter(TComInterface& link, const TApplInfo& appl, int32_t channelId, int32_t value,
                       TCommProgress& progress)
{
    CheckMasterHoldsApplication(link, appl, progress);
    progress.SetMessage(NewValueText);
    // The value read is unused; the read makes an unknown channel raise before anything is set.
    ReadChannelValue(link, channelId);
    progress.SetMessage(NewValueText);
    TIDPMsg msg(cmdSetValue);
    msg.SetDataLength(SetValueLength);
    msg.SetLongInt(16, channelId);
    msg.SetLongInt(20, value);
    const TIDPMsg& reply = SendWithCode(link, msg, ReplyTimeout, true, &progress);
    if (reply.GetCommand() != cmdAck)
        RaiseRefusal(reply);
    progress.SetMessage(SendOkText);
}

std::string HourCounterText(int32_t value, std::string_view decimalSeparator)
{
    // A value of 3200 is 12.5 hours and shows as 12.50; HourCounterMax shows as 32000.00.
    return FormatFixed(value / 256.0, 7, 2, decimalSeparator);
}

std::string HourCounterChangedText(const std::string& channelName, int32_t value, std::string_view decimalSeparator)
{
    return "OK. Value for \"" + channelName + "\" is changed to " + HourCounterText(value, decimalSeparator) + ".";
}

} // namespace vexa
