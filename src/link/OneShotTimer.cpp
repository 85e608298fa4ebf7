/*
 * Implements the one-shot timer on a QTimer, holding the callback until the timer fires or is
 * stopped.
 */
#include "link/OneShotTimer.h"

#include <QTimer>

#include <utility>

namespace vexa {

namespace {

class TEventLoopTimer : public TOneShotTimer {
public:
    TEventLoopTimer()
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The handler may start the timer again: take it out first.
            std::function<void()> fired = std::move(fired_);
            fired_ = nullptr;
            if (fired)
                fired();
        });
    }
    void Start(uint32_t milliseconds, std::function<void()> fired) override
    {
        fired_ = std::move(fired);
        // Starting again replaces the pending callback and restarts the countdown, so only the
        // last Start fires.
        timer_.start(static_cast<int>(milliseconds));
    }
    void Stop() override
    {
        timer_.stop();
        // Dropping the callback also releases whatever it captured.
        fired_ = nullptr;
    }

private:
    QTimer timer_;
    std::function<void()> fired_;
};

} // namespace

std::unique_ptr<TOneShotTimer> MakeEventLoopTimer() { return std::make_unique<TEventLoopTimer>(); }

} // namespace vexa
