#include "simulator/CanReopen.h"

#include <QMetaObject>

#include <mutex>

namespace vexa::sim {

// The end of a try may come from another thread after the object has gone:
// it reaches the object only while it lives.
struct TCanReopen::TOwner {
    std::mutex mutex;
    TCanReopen* reopen = nullptr;

    void TryEnded(uint64_t attempt, bool opened)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reopen)
            return;
        QMetaObject::invokeMethod(
            reopen, [target = reopen, attempt, opened] { target->TryEnded(attempt, opened); }, Qt::QueuedConnection);
    }
};

TCanReopen::TCanReopen(std::function<void(TTryEnd)> begin, std::function<void()> cancel, QObject* parent)
    : QObject(parent), begin_(std::move(begin)), cancel_(std::move(cancel)), owner_(std::make_shared<TOwner>())
{
    owner_->reopen = this;
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Try(); });
}

TCanReopen::~TCanReopen()
{
    {
        std::lock_guard<std::mutex> lock(owner_->mutex);
        owner_->reopen = nullptr;
    }
    // A try under way opens nothing once nobody waits for it.
    End();
}

void TCanReopen::Begin()
{
    once_ = false;
    restartedOnTimeout_ = false;
    retrying_ = true;
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = lastTry_ ? *lastTry_ + std::chrono::milliseconds(RetryMs) : now;
    if (due <= now) {
        Try();
        return;
    }
    timer_.start(std::chrono::ceil<std::chrono::milliseconds>(due - now));
}

void TCanReopen::TryOnce()
{
    End();
    once_ = true;
    // A module's time-out restarts nothing of the user's start.
    restartedOnTimeout_ = true;
    retrying_ = true;
    Try(false);
}

void TCanReopen::End()
{
    retrying_ = false;
    timer_.stop();
    if (!underWay_)
        return;
    underWay_ = false;
    // Whatever it still reports belongs to no try.
    ++attempts_;
    if (cancel_)
        cancel_();
}

void TCanReopen::RestartOnTimeout()
{
    if (!retrying_ || restartedOnTimeout_)
        return;
    restartedOnTimeout_ = true;
    Try();
}

void TCanReopen::Try(bool again)
{
    if (!retrying_)
        return;
    if (again)
        timer_.start(RetryMs);
    // A try still under way is left to end (each ends within its own time).
    if (underWay_ || !begin_)
        return;
    underWay_ = true;
    lastTry_ = Clock::now();
    const uint64_t attempt = ++attempts_;
    begin_([owner = owner_, attempt](bool opened) { owner->TryEnded(attempt, opened); });
}

void TCanReopen::TryEnded(uint64_t attempt, bool opened)
{
    if (attempt != attempts_ || !underWay_)
        return;
    underWay_ = false;
    if (!opened && once_)
        retrying_ = false;
    if (!retrying_ || !opened)
        return;
    retrying_ = false;
    timer_.stop();
    emit Reopened();
}

} // namespace vexa::sim
