#pragma once
// The eight face pictures of the dialogs, drawn by the program itself.

#include "desktop/MessageBoxLayout.h"

#include <QImage>

namespace vexa {

// Size of every face picture, in pixels.
inline constexpr int FacePictureWidth = 96;
inline constexpr int FacePictureHeight = 96;

// The picture of a face on a transparent background (drawn once, then cached).
const QImage& FacePicture(TFaces face);

} // namespace vexa
