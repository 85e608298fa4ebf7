#pragma once
// The state of a measured channel as its cell shows it in the status square.

#include <cstdint>

namespace vexa {

enum TChannelStatus { csNone, csOK, csWarning, csError };

// The cell status of a channel's measured status byte: the top two bits give
// none, OK, warning or error; a status without those bits but with an error
// code (32 or more) still counts as an error.
TChannelStatus ChannelStatusFromCode(uint8_t status);

} // namespace vexa
