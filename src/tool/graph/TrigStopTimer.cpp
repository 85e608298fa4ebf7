/*
 * Drives a single-shot precise QTimer toward a TStopTimerDeadline. Arm sets the deadline and
 * starts the first step. Each Tick either schedules the next step or disarms the timer and calls
 * OnTimer once.
 */
#include "tool/graph/TrigStopTimer.h"

#include <chrono>

namespace vexa {

TTrigStopTimer::TTrigStopTimer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TrigStopTimer"));
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTrigStopTimer::Tick);
    clock_ = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

void TTrigStopTimer::Arm(int64_t intervalMs)
{
    deadline_.Arm(clock_(), intervalMs);
    Schedule();
}

void TTrigStopTimer::Disable()
{
    deadline_.Disarm();
    timer_.stop();
}

void TTrigStopTimer::Schedule()
{
    // NextWaitMs is at most 24 hours in ms, which fits an int.
    timer_.start(static_cast<int>(deadline_.NextWaitMs(clock_())));
}

void TTrigStopTimer::Tick()
{
    if (!deadline_.Armed())
        return;
    if (!deadline_.Expired(clock_())) {
        Schedule();
        return;
    }
    // The timer is disarmed before OnTimer runs, so a handler that arms it again is not undone
    // afterwards.
    Disable();
    if (OnTimer)
        OnTimer();
}

} // namespace vexa
