#pragma once
// The application's hint pause: how long the mouse rests on a control before
// its hint shows. Qt reads it from the application's style, so setting it puts
// a thin proxy over that style (once; later calls only change the value).

namespace vexa {

// Needs a QApplication; without one it does nothing.
void SetApplicationHintPause(int milliseconds);

} // namespace vexa
