#pragma once
// The growing wait of the code dialog after wrong codes. The first wrong code
// waits 500 ms, each further one 2000 ms longer, up to 30000 ms (500, 2500, 4500,
// ... 28500, 30000, 30000, ...). Only a correct code makes the next wait 500 ms
// again: cancelling the dialog does not, so the wait keeps growing over
// cancelled dialogs and successive requests.
//
// A wrong code starts a wait that ends at a point of the monotonic clock; the
// dialog may block until then (WaitRemaining) or keep its input disabled until
// Remaining() is zero. A wrong code entered while a wait still runs starts its
// own wait when that one ends.

#include <chrono>
#include <functional>

namespace vexa {

class TWrongCodeDelay {
public:
    using TTimePoint = std::chrono::steady_clock::time_point;
    using TClock = std::function<TTimePoint()>;
    using TSleep = std::function<void(std::chrono::milliseconds)>;

    static constexpr std::chrono::milliseconds FirstDelay{500};
    static constexpr std::chrono::milliseconds DelayStep{2000};
    static constexpr std::chrono::milliseconds LongestDelay{30000};

    // The steady clock and a sleep of the calling thread, unless others are given.
    TWrongCodeDelay();
    TWrongCodeDelay(TClock now, TSleep sleep);

    // The wait that the next wrong code causes.
    std::chrono::milliseconds CurrentDelay() const { return delay_; }
    // A wrong code: starts a wait of CurrentDelay(), then lengthens the delay.
    // Returns the length of the wait started.
    std::chrono::milliseconds RegisterWrongCode();
    // A correct code: the next wrong code waits FirstDelay again; a running wait ends.
    void RegisterCorrectCode();

    // Time left of the running wait (zero when none runs).
    std::chrono::milliseconds Remaining() const;
    bool Waiting() const { return Remaining() > std::chrono::milliseconds::zero(); }
    // Blocks the calling thread until the running wait is over.
    void WaitRemaining();

private:
    TClock now_;
    TSleep sleep_;
    std::chrono::milliseconds delay_ = FirstDelay;
    TTimePoint waitEnd_{};
};

} // namespace vexa
