#pragma once
// The navigator's two columns, without widgets: the channels a channel reads
// (its inputs) and the channels that read it (its users).

#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;

// The channels channel reads, each once, in this order: its kind's reference
// fields, the objects of its lists 0-6 (state 0, or every state with multi
// function), the steps of its math chains. The channel itself is no input
// where an object or a value-or-channel setting names it; references to
// channels the application does not hold are skipped.
std::vector<TChannel*> CollectInputs(const TApplInfo& appl, const TChannel& channel);

// Every other channel that uses channel, in channel-list order.
std::vector<TChannel*> CollectUsers(const TApplInfo& appl, const TChannel& channel);

} // namespace vexa
