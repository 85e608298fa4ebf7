#pragma once
// The keys and mouse buttons held at a mouse event, and whether the event is
// the second press of a double click.

#include <Qt>

namespace vexa {

struct TShiftState {
    Qt::KeyboardModifiers Keys;
    Qt::MouseButtons Buttons;
    bool Double = false;

    // Exactly these buttons and keys, and no double click.
    bool IsExactly(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        return Buttons == buttons && Keys == keys && !Double;
    }
    friend bool operator==(const TShiftState&, const TShiftState&) = default;
};

} // namespace vexa
