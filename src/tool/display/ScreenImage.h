#pragma once
// The display's picture on the PC: twice as wide and three times as high as
// the display (404 x 96), black on white as it is saved and copied, and as the
// dialog shows it, the dark pixels on the display's light green.

#include "model/DisplayScreen.h"

#include <QImage>

namespace vexa {

inline constexpr int ScreenScaleX = 2;
inline constexpr int ScreenScaleY = 3;
inline constexpr int ScreenImageWidth = DisplayWidth * ScreenScaleX;   // 404
inline constexpr int ScreenImageHeight = DisplayHeight * ScreenScaleY; // 96
// The light green of the display.
inline constexpr QRgb DisplayColour = 0xFFB2E1C3;

// Black on white, every display pixel a 2 x 3 block.
QImage ScreenImage(const TDisplayPicture& picture);
// screen with its white pixels in the display's colour.
QImage OnDisplayColour(const QImage& screen);

} // namespace vexa
