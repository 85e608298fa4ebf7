/*
 * TReplayCursor hands out sample positions one per Step, from a start clamped into 0..last, and
 * ends the run on the step past the last. TReplaySchedule turns each step into a wait, with due
 * times counted from an origin so the run does not drift.
 */
#include "simulator/ReplayStepping.h"

#include <algorithm>

namespace vexa::sim {

void TReplayCursor::Start(int32_t position, int32_t last)
{
    // A log without samples gives last -1, which becomes 0, so position 0 is still stepped once.
    last_ = std::max(last, 0);
    next_ = std::clamp(position, 0, last_);
    running_ = true;
}

std::optional<int32_t> TReplayCursor::Step()
{
    if (!running_)
        return std::nullopt;
    if (next_ > last_) {
        running_ = false;
        return std::nullopt;
    }
    return next_++;
}

void TReplaySchedule::Start(TClock::time_point now, std::chrono::milliseconds interval)
{
    origin_ = now;
    interval_ = std::max(interval, std::chrono::milliseconds(1));
    taken_ = 0;
}

std::chrono::milliseconds TReplaySchedule::StepTaken(TClock::time_point now)
{
    // Example: interval 50 ms, taken_ 3, so due is origin + 150 ms. At origin + 210 ms the step is
    // 60 ms late, so origin becomes now and taken_ 1, and the wait returned is 50 ms.
    const TClock::time_point due = origin_ + taken_ * interval_;
    // Late by more than an interval: the count starts again here.
    if (now - due > interval_) {
        origin_ = now;
        taken_ = 0;
    }
    ++taken_;
    const TClock::time_point next = origin_ + taken_ * interval_;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    return std::max(wait, std::chrono::milliseconds(0));
}

} // namespace vexa::sim
