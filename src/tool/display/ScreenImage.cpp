/*
 * Turns a display picture into the PC image, with each display pixel as a 2 x 3 block, and
 * recolours a copy of that image for on-screen display.
 */
#include "tool/display/ScreenImage.h"

namespace vexa {

QImage ScreenImage(const TDisplayPicture& picture)
{
    QImage image(ScreenImageWidth, ScreenImageHeight, QImage::Format_RGB32);
    for (int y = 0; y < ScreenImageHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < ScreenImageWidth; ++x)
            line[x] = picture.Dark(x / ScreenScaleX, y / ScreenScaleY) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

QImage OnDisplayColour(const QImage& screen)
{
    QImage shown = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = DisplayColour;
    }
    return shown;
}

} // namespace vexa
