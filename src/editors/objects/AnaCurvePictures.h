#pragma once
// The curve pictures of the analog object editor, drawn by the program:
// "LFREEZEEN" (the output holds outside In 1 - In 2), "LRTZEN" (it returns to
// zero), "LRT100EN" (it returns to 100) and "LDIGEN" (two points, False and True).

#include <QPixmap>

#include <string>

namespace vexa {

inline constexpr int AnaCurvePictureWidth = 96;
inline constexpr int AnaCurvePictureHeight = 64;

// The picture of that name; an unknown name gives the axes alone.
QPixmap AnaCurvePicture(const std::string& name);

} // namespace vexa
