#pragma once
// TTrigStopTimer: the main window's trigger stop timer. The graph log arms it
// with the stop time; it reports its expiry once through OnTimer. It waits on
// a monotonic clock towards its deadline in steps a Qt timer can hold, so a
// stop time of thousands of hours ends when it should.

#include "model/TriggerStopTimer.h"
#include "tool/graph/StopTimerDeadline.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace vexa {

class TTrigStopTimer : public QObject, public TTriggerStopTimer {
    Q_OBJECT

public:
    explicit TTrigStopTimer(QObject* parent = nullptr);

    void Arm(int64_t intervalMs) override;
    // Stops the timer; it reports nothing until armed again.
    void Disable();
    bool Enabled() const { return deadline_.Armed(); }
    // The timer's tick: reports the expiry when the deadline has passed,
    // otherwise waits on.
    void Tick();
    // The clock in ms (a monotonic clock unless a test gives another).
    void SetClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
    // The wait handed to the Qt timer last.
    int CurrentWaitMs() const { return timer_.interval(); }

    std::function<void()> OnTimer;

private:
    void Schedule();

    QTimer timer_;
    TStopTimerDeadline deadline_;
    std::function<int64_t()> clock_;
};

} // namespace vexa
