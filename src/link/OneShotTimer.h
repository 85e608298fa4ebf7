#pragma once
// A one-shot timer for the link's dialogs: the program's runs on the event
// loop; a test's may run on a virtual clock, so waits between requests keep
// their order with the line's own timing.

#include <cstdint>
#include <functional>
#include <memory>

namespace vexa {

class TOneShotTimer {
public:
    virtual ~TOneShotTimer() = default;
    // (Re)starts the timer: fired is called once, milliseconds from now.
    virtual void Start(uint32_t milliseconds, std::function<void()> fired) = 0;
    // fired is not called (any more).
    virtual void Stop() = 0;
};

// A timer on the Qt event loop of the calling thread.
std::unique_ptr<TOneShotTimer> MakeEventLoopTimer();

} // namespace vexa
