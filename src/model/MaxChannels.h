#pragma once
// How many channels of each kind a module of each type offers: channel numbers
// 0 .. count - 1. A count of 0 or -1 offers none; -1 marks, for the HVB, the
// calculated kinds, and a loop up to it runs zero times.

#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"

#include <array>
#include <cstdint>

namespace vexa {

extern const std::array<std::array<int32_t, ModuleTypeCount>, ChannelKindCount> MaxChannels;

} // namespace vexa
