#pragma once
// The function of a state-dependent channel, one cmdChannelFunction (201) per
// state: channel id, state number + 1, then the state's function lists. And the
// adjustable values of the adjustable kinds in cmdAdjustables (181).

#include "model/ChannelKinds.h"

#include <cstdint>
#include <span>

namespace vexa {

class TChannel;
class TIDPMsg;

// The function lists a kind sends per state, in their wire order (empty for the
// kinds whose lists travel inside cmdChannel).
std::span<const uint8_t> FunctionListTypes(uint8_t kind);
// How many states a transfer of the channel's function handles: 8 with
// MultiState (1 without) for IAC, COUT, EGAS, PWM and DOUT, 8 for SSC, 4 for
// MSC, 0 for the other kinds.
int FunctionStateCount(const TChannel& channel);

// cmdChannelFunction of the channel's state (0-7).
TIDPMsg CreateChannelFunctionMsg(const TChannel& channel, int state);
// Appends the function lists of a cmdChannelFunction from offset 6 to the
// channel's lists of that state (0-7; another state raises std::out_of_range).
// A short message raises ECommError "Invalid data".
void ReadChannelFunctionMsg(TChannel& channel, const TIDPMsg& msg, int state);

// True for VIN, FIN, COUT, FP, PWM and SMSIN.
bool HasAdjustables(uint8_t kind);
// cmdAdjustables with the channel's adjustable values (only the id for other kinds).
TIDPMsg CreateAdjustablesMsg(const TChannel& channel);
// Takes the adjustable values of the channel's kind from cmdAdjustables; a short
// message raises ECommError "Invalid data".
void ReadAdjustablesMsg(TChannel& channel, const TIDPMsg& msg);

} // namespace vexa
