#pragma once
// TCanReopen: when the connection of the simulator's interface has ended under
// it, opens the interface again, at once and then every second until it is
// open, for as long as nobody ends the tries (the user stops the interface,
// or restarts it himself). What a try does is the caller's (on a virtual bus:
// joining a host that is there again, or hosting the port when it is free).
//
// A try only begins the opening and is told later, from any thread, how it
// went: the window's thread never waits for the network. A try still under
// way when the next is due is left to end; a loss soon after a try that
// opened the interface waits for the second since that try began, so a bus
// that takes and drops every connection is tried once a second, not in a loop.

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace vexa::sim {

class TCanReopen : public QObject {
    Q_OBJECT

public:
    static constexpr int RetryMs = 1000;

    // `begin` begins one try and calls the function it is given, once and
    // from any thread, with whether the interface is open again; `cancel`
    // ends a try under way.
    using TTryEnd = std::function<void(bool opened)>;
    TCanReopen(std::function<void(TTryEnd)> begin, std::function<void()> cancel, QObject* parent = nullptr);
    ~TCanReopen() override;

    // The connection has ended: a try at once (or a second after the last one
    // began), then one every RetryMs.
    void Begin();
    // One try at once and no more (the user's start): Reopened when it opens
    // the interface; the tries end either way.
    void TryOnce();
    // No more tries; one under way is cancelled.
    void End();
    bool Retrying() const { return retrying_; }
    // Whether a try has begun and not yet ended.
    bool TryUnderWay() const { return underWay_; }
    // A module's time-out while the tries go on restarts the interface: one
    // try at once, once for each Begin().
    void RestartOnTimeout();

signals:
    // A try has opened the interface; the tries have ended.
    void Reopened();

private:
    struct TOwner;
    using Clock = std::chrono::steady_clock;

    void Try(bool again = true);
    void TryEnded(uint64_t attempt, bool opened);

    std::function<void(TTryEnd)> begin_;
    std::function<void()> cancel_;
    std::shared_ptr<TOwner> owner_;
    QTimer timer_;
    bool retrying_ = false;
    bool underWay_ = false;
    bool restartedOnTimeout_ = false;
    bool once_ = false;
    uint64_t attempts_ = 0;
    std::optional<Clock::time_point> lastTry_;
};

} // namespace vexa::sim
