#pragma once
// Log replay: the run through the samples and its timing, without widgets.
//
// A run starts at the track bar's position and plays one sample per log
// interval: each step applies sample i, puts the track bar on i + 1 and waits
// an interval; the step after the last sample ends the run (the track bar
// returns to 0). The times of the samples are counted from the run's start,
// sample k of the run is due k intervals after it, so the run does not drift;
// a step that comes more than an interval late is played at once and the
// count starts again from it, so a late run never plays samples in a burst.

#include <chrono>
#include <cstdint>
#include <optional>

namespace vexa::sim {

class TReplayCursor {
public:
    // A run over positions 0 to `last` from `position`.
    void Start(int32_t position, int32_t last);
    // The sample to apply now, or none when the run has passed the last one
    // (the run is then over).
    std::optional<int32_t> Step();
    // The position the track bar takes after the step: the next sample's,
    // at most the last.
    int32_t Position() const { return next_ < last_ ? next_ : last_; }
    bool Running() const { return running_; }
    void Stop() { running_ = false; }

private:
    int32_t next_ = 0;
    int32_t last_ = 0;
    bool running_ = false;
};

class TReplaySchedule {
public:
    using TClock = std::chrono::steady_clock;

    // The run's first step is due at `now`.
    void Start(TClock::time_point now, std::chrono::milliseconds interval);
    // A step is taken at `now`; the time until the next one is due.
    std::chrono::milliseconds StepTaken(TClock::time_point now);

private:
    TClock::time_point origin_{};
    std::chrono::milliseconds interval_{50};
    int64_t taken_ = 0;
};

} // namespace vexa::sim
