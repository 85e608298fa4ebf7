#pragma once
// The boxes of the channel commands (cell drops, the Edit menu, the block
// popup): questions with Yes and No and no default button, error boxes with
// OK, and the pin-out conflict refusal of a slot whose pin a channel of
// another kind uses.

#include "model/Identities.h"

#include <string>

namespace vexa {

class TApplInfo;

// The text with its first "%s" replaced by name.
std::string WithName(const std::string& text, const std::string& name);
// A question with Yes and No; true for Yes.
bool ConfirmChannelCommand(const std::string& text);
void ShowChannelError(const std::string& text);
// When another kind's channel uses the slot's pin: the error box "This channel
// has a pin-out conflict with "<name>" . " followed by consequence, and true.
bool RefusedForPin(const TApplInfo& appl, TChannelId slot, const std::string& consequence);

} // namespace vexa
