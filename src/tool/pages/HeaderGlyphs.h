#pragma once
// The pictures of a module page's header buttons, drawn by the program.

#include <QPixmap>

namespace vexa {

// A sheet with a pen (the button that opens the properties of the page's module), 16 x 16.
QPixmap PropertiesGlyph();
// A waste bin (the button that removes the page's module), 16 x 16.
QPixmap TrashGlyph();

} // namespace vexa
