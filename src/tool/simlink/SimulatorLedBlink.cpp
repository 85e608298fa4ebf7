/*
 * Drives the blink through the show callback, whose argument means hidden. Start hides the picture
 * at once and restarts the count, each tick hides it on even rounds, and round eight stops the
 * timer with the picture shown.
 */
#include "tool/simlink/SimulatorLedBlink.h"

namespace vexa {

TSimulatorLedBlink::TSimulatorLedBlink(std::function<void(bool hidden)> show, QObject* parent)
    : QObject(parent), show_(std::move(show))
{
    timer_.setInterval(RoundMs);
    connect(&timer_, &QTimer::timeout, this, &TSimulatorLedBlink::Step);
}

void TSimulatorLedBlink::Start()
{
    round_ = 0;
    show_(true);
    timer_.start();
}

void TSimulatorLedBlink::Step()
{
    ++round_;
    if (round_ >= Rounds) {
        timer_.stop();
        show_(false);
        return;
    }
    show_(round_ % 2 == 0);
}

} // namespace vexa
