#pragma once
// The channel messages: cmdChannel (200), which carries one channel's
// properties both ways from protocol 6.00 on, and the per-kind forms (46-79)
// that older masters send instead. The object lists that travel inside them are
// those of state 0; the functions of the state-dependent kinds travel in
// cmdChannelFunction.

#include <cstdint>

namespace vexa {

class TChannel;
class TIDPMsg;

// A new cmdChannel message with the channel's id, names and the fields of its
// kind; the data length ends at the last field. The J1939 output kinds (JGAS,
// JAOUT, JDOUT) carry their module's SenderAddress as the identifier's source
// address.
TIDPMsg CreateChannelMsg(const TChannel& channel);

// Takes the names and the kind's fields of a cmdChannel message sent by the
// connected master (ConnectedIdpVersion, which also selects the forms of the
// logic objects; the older layouts below 6.02). The channel id is not read (see CheckChannelMsgId). Received
// VIN and FIN ranges that make no sense are reset after the invalid-properties
// box; an EGAS regulator that is not a constant raises EGetError; the J1939
// output kinds give the received source address to their module. A message
// shorter than its layout raises ECommError "Invalid data"; the fields read
// before keep their new values.
void ReadChannelMsg(TChannel& channel, const TIDPMsg& msg);

// Takes the names and the kind's fields of a per-kind form of the connected
// master (ConnectedIdpVersion below 6.00), after checking the channel id and the form id
// (ECommError "Invalid form id: <received>, Expected id: <expected>").
void LoadChannelFromFormMsg(TChannel& channel, const TIDPMsg& msg);

// Raises ECommError "Invalid channel id <id> for channel "<location>"." when the
// channel id at 0 differs from the channel's.
void CheckChannelMsgId(const TChannel& channel, const TIDPMsg& msg);

// The information box shown when received ranges are replaced by defaults.
void ShowInvalidPropertiesBox(const TChannel& channel);

} // namespace vexa
