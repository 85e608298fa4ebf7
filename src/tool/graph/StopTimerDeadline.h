#pragma once
// The deadline of the trigger stop timer. A stop time may be far longer than
// one timer interval can hold (32000 hours against about 24.8 days), so the
// timer keeps the deadline on a monotonic clock and waits towards it in steps.

#include <cstdint>

namespace vexa {

class TStopTimerDeadline {
public:
    // The longest single wait handed to a timer.
    static constexpr int64_t MaxStepMs = 24LL * 3600 * 1000;

    void Arm(int64_t nowMs, int64_t intervalMs);
    void Disarm() { armed_ = false; }
    bool Armed() const { return armed_; }
    bool Expired(int64_t nowMs) const { return armed_ && nowMs >= deadlineMs_; }
    // The next wait: the time left, at most MaxStepMs, at least 0.
    int64_t NextWaitMs(int64_t nowMs) const;
    int64_t DeadlineMs() const { return deadlineMs_; }

private:
    bool armed_ = false;
    int64_t deadlineMs_ = 0;
};

} // namespace vexa
