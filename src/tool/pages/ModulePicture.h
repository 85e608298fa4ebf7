#pragma once
// The overview's picture of a module type, drawn by the program itself and
// looked up by the type's name ("HVQ", "GJA2", ...).

#include <QPixmap>
#include <QString>

namespace vexa {

inline constexpr int ModulePictureWidth = 120;
inline constexpr int ModulePictureHeight = 80;

// The picture of the named type (drawn once, then cached); a null pixmap for
// an empty name.
QPixmap ModulePicture(const QString& typeName);

} // namespace vexa
