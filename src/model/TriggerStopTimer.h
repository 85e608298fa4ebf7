#pragma once
// The timer that ends a triggered measurement some time after logging started
// or after the stop condition was met. The main window owns it and handles its
// expiry; the graph log only arms it.

#include <cstdint>

namespace vexa {

class TTriggerStopTimer {
public:
    virtual ~TTriggerStopTimer() = default;
    // Sets the interval and starts the timer.
    virtual void Arm(uint32_t intervalMs) = 0;
};

} // namespace vexa
