#pragma once
// The frame being routed to the simulated modules. It is set on the receive
// thread for the length of one frame's routing; the modules read its time for
// the pacing of their input frames.

#include "platform/can/CanFrames.h"

namespace vexa::sim {

// Null outside a routing (and on any other thread).
const CanRxFrame* CurrentFrame();

// Makes `frame` the current frame until the scope ends; the previous one is
// current again afterwards.
class CurrentFrameScope {
public:
    explicit CurrentFrameScope(const CanRxFrame& frame);
    ~CurrentFrameScope();
    CurrentFrameScope(const CurrentFrameScope&) = delete;
    CurrentFrameScope& operator=(const CurrentFrameScope&) = delete;

private:
    const CanRxFrame* previous_;
};

} // namespace vexa::sim
