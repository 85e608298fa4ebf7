#pragma once
// Where things lie on the picture of the display unit (734 x 391): the display
// window and the clickable areas of its keys, of the key captions at the
// bottom of the display, and of the start/stop switch.

#include "model/DisplayScreen.h"

#include <QRect>

#include <array>

namespace vexa {

inline constexpr int DisplayUnitWidth = 734;
inline constexpr int DisplayUnitHeight = 391;

struct TDisplayKeyArea {
    const char* Name;    // the control's name
    const char* Hint;    // "F1", ..., "Start/Stop"
    TDisplayKey Key;     // dspNone for the start/stop switch
    QRect Area;          // on the unit's picture
    bool OnScreen;       // a caption on the display, not a key of the unit
};

// The display window on the unit's picture (404 x 96).
QRect DisplayWindow();
// Every clickable area.
const std::array<TDisplayKeyArea, 10>& DisplayKeyAreas();

} // namespace vexa
