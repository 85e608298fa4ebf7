/*
 * Decides for each connection loss whether it is logged: at most one per NotePace, and the count
 * of skipped losses rides with the next one logged.
 */
#include "simulator/CanLossNotes.h"

namespace vexa::sim {

bool TCanLossNotes::Loss(Clock::time_point now, int* unnoted)
{
    *unnoted = 0;
    lastLossNoted_ = !lastNoted_ || now - *lastNoted_ >= NotePace;
    if (!lastLossNoted_) {
        ++unnoted_;
        return false;
    }
    lastNoted_ = now;
    *unnoted = unnoted_;
    unnoted_ = 0;
    return true;
}

} // namespace vexa::sim
