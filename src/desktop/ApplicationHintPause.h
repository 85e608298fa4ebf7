#pragma once
// The application's hint pause: how long the mouse rests on a control before
// its hint shows, and how long the hint stays. Qt reads it from the application's style, so setting it puts
// a thin proxy over that style (once; later calls only change the value).

namespace vexa {

// Needs a QApplication; without one it does nothing.
void SetApplicationHintPause(int milliseconds);
// The pause before a hint shows and how long a hint stays (for every control
// that chose no time of its own), for the whole application. The first call
// sets both; later calls change nothing. Needs a QApplication.
void ApplyApplicationHintPauses(int pauseMs, int hidePauseMs);

} // namespace vexa
