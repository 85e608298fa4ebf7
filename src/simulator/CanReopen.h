#pragma once
// TCanReopen: when the connection of the simulator's interface has ended under
// it, opens the interface again, at once and then every second until it is
// open, for as long as nobody ends the tries (the user stops the interface,
// or restarts it himself). What a try does is the caller's (on a virtual bus:
// joining a host that is there again, or hosting the port when it is free).

#include <QObject>
#include <QTimer>

#include <functional>

namespace vexa::sim {

class TCanReopen : public QObject {
    Q_OBJECT

public:
    static constexpr int RetryMs = 1000;

    // `reopen` makes one try and tells whether the interface is open again.
    explicit TCanReopen(std::function<bool()> reopen, QObject* parent = nullptr);

    // The connection has ended: a try at once, then one every RetryMs.
    void Begin();
    // No more tries.
    void End();
    bool Retrying() const { return timer_.isActive(); }
    // A module's time-out while the tries go on restarts the interface: one
    // try at once, once for each Begin().
    void RestartOnTimeout();

signals:
    // A try has opened the interface; the tries have ended.
    void Reopened();

private:
    void Try();

    std::function<bool()> reopen_;
    QTimer timer_;
    bool restartedOnTimeout_ = false;
};

} // namespace vexa::sim
