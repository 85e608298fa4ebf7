#pragma once
// Ctrl+Shift+letter on a channel control moves the focus to the channel of the
// same kind with that letter: A is number 0 (X for the direction inputs of a
// Nuv, whose axes are X, Y and Z). Letters before the first or beyond the
// kind's channels name no channel.

#include "model/ChannelKinds.h"

#include <cstdint>
#include <optional>

namespace vexa::sim {

// The channel number the letter key (Qt::Key_A ... Qt::Key_Z) names for a
// control of that kind on a module of that type; none outside the kind's
// channels.
std::optional<int> LetterChannelNumber(TChannelType kind, uint8_t moduleType, int key);

} // namespace vexa::sim
