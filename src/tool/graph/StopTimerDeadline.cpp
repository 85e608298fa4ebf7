/*
 * Keeps an absolute deadline, so a long stop time can be waited out in capped steps.
 */
#include "tool/graph/StopTimerDeadline.h"

#include <algorithm>

namespace vexa {

void TStopTimerDeadline::Arm(int64_t nowMs, int64_t intervalMs)
{
    // A negative interval counts as 0, which makes the deadline now.
    deadlineMs_ = nowMs + std::max<int64_t>(intervalMs, 0);
    armed_ = true;
}

int64_t TStopTimerDeadline::NextWaitMs(int64_t nowMs) const
{
    return std::clamp<int64_t>(deadlineMs_ - nowMs, 0, MaxStepMs);
}

} // namespace vexa
