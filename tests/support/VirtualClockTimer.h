#pragma once
// A one-shot timer on the fake line's virtual clock, so a dialog's waits and
// the line's timing run in one order in tests.

#include "link/OneShotTimer.h"
#include "link/VirtualClock.h"

#include <memory>
#include <utility>

namespace vexa::test {

class TVirtualClockTimer : public TOneShotTimer {
public:
    explicit TVirtualClockTimer(TVirtualClock& clock) : clock_(clock) {}
    ~TVirtualClockTimer() override { Stop(); }
    void Start(uint32_t milliseconds, std::function<void()> fired) override
    {
        Stop();
        id_ = clock_.ScheduleAfter(int64_t(milliseconds) * 1000, [this, fired = std::move(fired)] {
            id_ = 0;
            fired();
        });
    }
    void Stop() override
    {
        if (id_ != 0)
            clock_.Cancel(id_);
        id_ = 0;
    }

private:
    TVirtualClock& clock_;
    TVirtualClock::TEventId id_ = 0;
};

inline std::function<std::unique_ptr<TOneShotTimer>()> VirtualClockTimers(TVirtualClock& clock)
{
    return [&clock] { return std::make_unique<TVirtualClockTimer>(clock); };
}

} // namespace vexa::test
