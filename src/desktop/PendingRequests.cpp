#include "desktop/PendingRequests.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace vexa {

namespace {

// The user-interface thread's scopes.
int busyScopes = 0;

} // namespace

TBusyScope::TBusyScope() { ++busyScopes; }

TBusyScope::~TBusyScope() { --busyScopes; }

bool BusyScopeHeld() { return busyScopes != 0; }

bool ProgramIsFree()
{
    if (BusyScopeHeld())
        return false;
    // A process without windows (the peer frames taken alone) has neither
    // modal windows nor popups, and no window system to ask.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

TPendingRequests::TPendingRequests(QObject* parent) : QObject(parent), retry_(new QTimer(this))
{
    retry_->setSingleShot(true);
    connect(retry_, &QTimer::timeout, this, &TPendingRequests::RunWaiting);
}

TPendingRequests::~TPendingRequests() = default;

void TPendingRequests::Post(std::function<void()> request)
{
    waiting_.push_back(std::move(request));
    if (!retry_->isActive())
        retry_->start(0);
}

bool TPendingRequests::IsFree() const { return !running_ && ProgramIsFree() && !(AlsoBusy && AlsoBusy()); }

void TPendingRequests::Clear()
{
    waiting_.clear();
    retry_->stop();
}

void TPendingRequests::RunWaiting()
{
    if (waiting_.empty())
        return;
    if (!IsFree()) {
        retry_->start(RetryMs);
        return;
    }
    const std::function<void()> request = std::move(waiting_.front());
    waiting_.pop_front();
    // The request may end the program's window, and this with it; it may
    // also leave by an exception (which the application's last-chance handler
    // shows): either way the next request is not held back.
    const QPointer<TPendingRequests> self(this);
    running_ = true;
    const auto letGo = qScopeGuard([&] {
        if (!self)
            return;
        running_ = false;
        if (!waiting_.empty())
            retry_->start(0);
    });
    request();
}

} // namespace vexa
