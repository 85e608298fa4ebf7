/*
 * Holds a per-thread pointer to the frame being routed. Each scope restores the previous pointer,
 * so nested scopes unwind in order.
 */
#include "simulator/engine/CurrentFrame.h"

namespace vexa::sim {

namespace {
thread_local const CanRxFrame* currentFrame = nullptr;
} // namespace

const CanRxFrame* CurrentFrame() { return currentFrame; }

CurrentFrameScope::CurrentFrameScope(const CanRxFrame& frame) : previous_(currentFrame) { currentFrame = &frame; }

CurrentFrameScope::~CurrentFrameScope() { currentFrame = previous_; }

} // namespace vexa::sim
