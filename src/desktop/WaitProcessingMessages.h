#pragma once
// Waits while the program keeps handling its events. The user's clicks and
// keys are taken only while the window that owns the wait is up (a progress
// window's abort button); elsewhere they wait for the end of the pause.

#include <cstdint>

namespace vexa {

// Returns after `milliseconds` on the monotonic clock; 0 or less handles the
// pending events once.
void WaitProcessingMessages(int64_t milliseconds);

} // namespace vexa
