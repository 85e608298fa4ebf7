#pragma once
// Requests from another program (a file handed over, a macro, a go-to
// channel) are carried out only while this program is free: no TBusyScope
// held, no modal window, no popup, and nothing else its owner counts as busy
// (AlsoBusy). Until then they wait, in the order they came, and are tried
// again every RetryMs. A request runs from the event loop, never inside the
// code that received it, so the other program is answered first; one request
// runs at a time.

#include <QObject>

#include <deque>
#include <functional>

class QTimer;

namespace vexa {

// Held by code that runs the event loop outside a modal dialog (a wait for a
// reply, a pause that keeps the window painted): no request runs meanwhile.
class TBusyScope {
public:
    TBusyScope();
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

// No TBusyScope held, no modal window, no popup open.
bool ProgramIsFree();
// A TBusyScope is held: code runs the event loop outside a modal dialog.
bool BusyScopeHeld();

class TPendingRequests : public QObject {
    Q_OBJECT

public:
    explicit TPendingRequests(QObject* parent = nullptr);
    ~TPendingRequests() override;

    // Kept, and carried out from the event loop once the program is free.
    void Post(std::function<void()> request);
    // Free by the common rule, nothing of the owner's busy, no request running.
    bool IsFree() const;
    bool Empty() const { return waiting_.empty(); }
    // The waiting requests are dropped (the program ends).
    void Clear();

    // The owner's own busy states beyond the common rule.
    std::function<bool()> AlsoBusy;
    static constexpr int RetryMs = 100;

private:
    void RunWaiting();

    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
    QTimer* retry_;
};

} // namespace vexa
