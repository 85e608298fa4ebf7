#pragma once
// Moving one channel between the tool and the master module: its properties
// (cmdChannel), the function of each of its states (cmdChannelFunction) and its
// adjustable values (cmdAdjustables). The application send and receive call
// these once per channel. Every request goes with retries and the current
// extra reply time (ReplyTimeout); the user's abort is looked at before each
// request.

namespace vexa {

class TChannel;
class TComInterface;
class TCommProgress;

// Sends cmdChannel and then, for the kinds with a state-dependent function,
// one cmdChannelFunction per state, each acknowledged. A J1939 output channel
// (JGAS, JAOUT, JDOUT) first takes its module's SenderAddress as the source
// address of its J1939Id. Over a modem cmdChannel is tried up to three times,
// 3000 ms apart; the failure of the last try propagates. Raises ECommError or
// EOperationCancelled.
void SendChannelToMaster(TComInterface& link, TChannel& channel, TCommProgress& progress);

// Builds every message SendChannelToMaster and SendChannelAdjustables would
// send for channel and raises ESendError "The object lists of channel
// "<display name>" (<location>) do not fit in one message. Please remove
// objects from the channel." when one of them does not fit. Sends nothing.
void CheckChannelFitsMessages(const TChannel& channel);

// Sends cmdAdjustables when the channel has adjustable values to send: VIN,
// FIN, FP and SMSIN with Adjustable[0] set, COUT and PWM when IsAdjustable().
// Other channels send nothing. Raises ECommError or EOperationCancelled.
bool SendChannelAdjustables(TComInterface& link, const TChannel& channel, TCommProgress& progress);

// Fills channel (its id set) from a master of protocol 6.00 or later
// (ConnectedIdpVersion): cmdChannel, the function of each state (IAC from
// protocol 6.02; below, its lists came inside cmdChannel) and, for the
// adjustable kinds, the adjustable values. The requests carry the application
// code, without asking the user for one. A refused or unanswered request raises
// EGetError "An error occured when receiving channel "<location>"." (function:
// "... receiving function for channel ...", adjustables: "... receiving
// adjustables for channel ..."); a reply for another channel raises ECommError
// "Invalid channel id <id> for channel "<location>"."; a short reply raises
// ECommError "Invalid data". What was read before a failure stays in the channel.
void ReceiveChannelFromMaster(TComInterface& link, TChannel& channel, TCommProgress& progress);

} // namespace vexa
