#include "simulator/CanReopen.h"

namespace vexa::sim {

TCanReopen::TCanReopen(std::function<bool()> reopen, QObject* parent) : QObject(parent), reopen_(std::move(reopen))
{
    timer_.setInterval(RetryMs);
    connect(&timer_, &QTimer::timeout, this, &TCanReopen::Try);
}

void TCanReopen::Begin()
{
    restartedOnTimeout_ = false;
    timer_.start();
    Try();
}

void TCanReopen::End() { timer_.stop(); }

void TCanReopen::RestartOnTimeout()
{
    if (!Retrying() || restartedOnTimeout_)
        return;
    restartedOnTimeout_ = true;
    Try();
}

void TCanReopen::Try()
{
    if (!reopen_ || !reopen_())
        return;
    timer_.stop();
    emit Reopened();
}

} // namespace vexa::sim
