#pragma once
// The keep-alive frame the simulator writes when the bus has been silent:
// identifier 940 with the two data bytes 0xC4 0x0A.

#include "platform/can/CanInterface.h"

namespace vexa::sim {

inline constexpr uint32_t KeepAliveId = 940;

CanTxFrame KeepAliveFrame();
TCanStatus SendKeepAlive(TCanInterface& can);

} // namespace vexa::sim
