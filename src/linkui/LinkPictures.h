#pragma once
// The small pictures of the link's dialogs, drawn by the program itself.

#include <QImage>
#include <QPixmap>

namespace vexa {

QPixmap ComputerPicture();
QPixmap MasterPicture();
QPixmap HandheldPicture();
// The pattern that flows through the progress dialog's strip: bits on grey
// (128, 128, 128), the background colour that the strip replaces by its own.
// Its right half repeats its left half, so every window of half the width wraps
// without a seam.
QImage AnimationPattern(int width, int height);

} // namespace vexa
