#pragma once
// The timer that ends a triggered measurement some time after logging started
// or after the stop condition was met. The main window owns it and handles its
// expiry; the graph log only arms it.

#include <cstdint>

namespace vexa {

class TTriggerStopTimer {
public:
    virtual ~TTriggerStopTimer() = default;
    // Sets the interval and starts the timer. The interval may be longer
    // than 32 bits of ms hold (a stop time of up to 32000 hours).
    virtual void Arm(int64_t intervalMs) = 0;
};

} // namespace vexa
