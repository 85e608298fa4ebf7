#pragma once
// Waits while the program keeps handling its events (a click on a progress
// dialog's abort button is seen during the wait).

#include <cstdint>

namespace vexa {

// Returns after `milliseconds` on the monotonic clock; 0 or less handles the
// pending events once.
void WaitProcessingMessages(int64_t milliseconds);

} // namespace vexa
