#pragma once
// How long the mouse rests before a hint shows, and how long a hint stays: the
// tool's hints come quicker and go sooner than the platform's.

namespace vexa {

inline constexpr int HintPause = 100;      // milliseconds before a hint shows
inline constexpr int HintHidePause = 5000; // milliseconds a hint stays

// Gives the program's application object both pauses (once; needs a QApplication).
void ApplyHintPauses();

} // namespace vexa
