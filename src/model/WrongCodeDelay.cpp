/*
 * Keeps the code dialog's wait as an end point on an injected clock. RegisterWrongCode moves the
 * end out and lengthens the next delay, RegisterCorrectCode resets both, and Remaining and
 * WaitRemaining compare that end with the clock.
 */
#include "model/WrongCodeDelay.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace vexa {

using std::chrono::milliseconds;

TWrongCodeDelay::TWrongCodeDelay()
    : TWrongCodeDelay([] { return std::chrono::steady_clock::now(); },
                      [](milliseconds time) { std::this_thread::sleep_for(time); })
{
}

TWrongCodeDelay::TWrongCodeDelay(TClock now, TSleep sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)), waitEnd_(now_())
{
}

milliseconds TWrongCodeDelay::RegisterWrongCode()
{
    const milliseconds wait = delay_;
    // A wait still running is extended, not restarted. Example: if 300 ms remain when a 2500 ms
    // wrong code comes, the new wait ends 2800 ms from now.
    waitEnd_ = std::max(waitEnd_, now_()) + wait;
    delay_ = std::min(delay_ + DelayStep, LongestDelay);
    return wait;
}

void TWrongCodeDelay::RegisterCorrectCode()
{
    delay_ = FirstDelay;
    waitEnd_ = now_();
}

milliseconds TWrongCodeDelay::Remaining() const
{
    const TTimePoint now = now_();
    if (now >= waitEnd_)
        return milliseconds::zero();
    // Rounded up, so a wait is never reported over before it is.
    return std::chrono::ceil<milliseconds>(waitEnd_ - now);
}

void TWrongCodeDelay::WaitRemaining()
{
    // Remaining is checked again after each sleep, so a sleep that returns early only leads to
    // another, shorter sleep.
    for (milliseconds left = Remaining(); left > milliseconds::zero(); left = Remaining())
        sleep_(left);
}

} // namespace vexa
