#pragma once
// The identification that stands in for the get before the error/event log is
// read: a failure goes to the program's general exception handler.

namespace vexa {

class TComInterface;

// Identifies the master (not exact, assumed type masterType); false after a
// failure, which the user has then been shown.
bool IdentifyMasterForLog(TComInterface& link, int masterType);

} // namespace vexa
