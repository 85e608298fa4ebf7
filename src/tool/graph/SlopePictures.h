#pragma once
// The 9 x 9 pictures of the trigger page's slope lists: none, positive and
// negative slope, drawn by the program on a transparent ground.

#include <QIcon>
#include <QPixmap>

namespace vexa {

inline constexpr int SlopePictureSize = 9;

// 0 none, 1 positive, 2 negative.
QPixmap SlopePicture(int slope);

} // namespace vexa
