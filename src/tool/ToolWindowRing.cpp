/*
 * Steps around the ring of four windows, skipping hidden ones.
 */
#include "tool/ToolWindowRing.h"

namespace vexa {

int StepToolWindow(int active, const std::array<bool, ToolWindowCount>& visible, bool forward)
{
    const int start = active < 0 || active >= ToolWindowCount ? 0 : active;
    for (int step = 1; step < ToolWindowCount; ++step) {
        const int at = (start + (forward ? step : ToolWindowCount - step)) % ToolWindowCount;
        if (at == 0 || visible[static_cast<size_t>(at)])
            return at;
    }
    // Reached only when start is 0 and no other window is visible, because any other start meets 0
    // within three steps.
    return start;
}

} // namespace vexa
