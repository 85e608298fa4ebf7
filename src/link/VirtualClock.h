#pragma once
// A clock for deterministic tests: time moves only when the test (or a wait on
// the fake port) runs the events scheduled on it, in time order.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace vexa {

class TVirtualClock {
public:
    using TEventId = uint64_t;

    int64_t NowUs() const { return now_; }

    // Runs fn at the given time (not before now); events at the same time run in
    // the order they were scheduled.
    TEventId ScheduleAt(int64_t timeUs, std::function<void()> fn);
    TEventId ScheduleAfter(int64_t delayUs, std::function<void()> fn) { return ScheduleAt(now_ + delayUs, std::move(fn)); }
    void Cancel(TEventId id);

    // Moves time forward without running anything (a busy wait).
    void AdvanceBusy(int64_t us) { now_ += us; }

    // Runs the earliest event; false when none is scheduled.
    bool RunNext();
    // Runs every event up to timeUs, then sets the time to timeUs.
    void RunUntil(int64_t timeUs);
    void RunFor(int64_t us) { RunUntil(now_ + us); }
    bool HasEvents() const { return !events_.empty(); }

private:
    using TKey = std::pair<int64_t, TEventId>;
    std::map<TKey, std::function<void()>> events_;
    std::map<TEventId, TKey> keys_;
    int64_t now_ = 0;
    TEventId next_ = 1;
};

} // namespace vexa
