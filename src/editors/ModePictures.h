#pragma once
// The small pictures of an analog object's mode on the Function page, drawn
// by the program: "FREEZE" (the value holds), "RTZ" (it returns to zero),
// "RT100" (it returns to 100) and "DIG" (a digital input).

#include <QPixmap>

#include <string>

namespace vexa {

// The picture of that name; a null picture for any other name.
QPixmap DrawModePicture(const std::string& name);

} // namespace vexa
