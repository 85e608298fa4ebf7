/*
 * Draws the link dialogs' pictures with QPainter while the program runs. Each picture function
 * hands a lambda to DrawPicture, which supplies a cleared 32 x 32 transparent pixmap with a black
 * pen, so every shape takes its outline from that pen and its fill from the brush the lambda sets.
 * AnimationPattern instead builds an RGB image of blue dash groups on grey, with each dash written
 * twice, half the width apart.
 */
#include "linkui/LinkPictures.h"

#include <QPainter>

#include <functional>

namespace vexa {

namespace {

// A 32 x 32 picture on a transparent ground, drawn with black outlines.
QPixmap DrawPicture(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    draw(p);
    return picture;
}

} // namespace

QPixmap ComputerPicture()
{
    return DrawPicture([](QPainter& p) {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(3, 3, 26, 18);      // screen housing
        p.setBrush(QColor(0, 64, 128));
        p.drawRect(6, 6, 20, 12);      // screen
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(12, 22, 8, 3);      // stand
        p.drawRect(4, 26, 24, 4);      // keyboard
    });
}

QPixmap MasterPicture()
{
    return DrawPicture([](QPainter& p) {
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(4, 2, 24, 28);      // module housing
        p.setBrush(QColor(120, 200, 120));
        p.drawRect(8, 6, 16, 8);       // display
        p.setBrush(QColor(230, 160, 0));
        for (int i = 0; i < 4; ++i)
            p.drawRect(8 + 4 * i, 20, 2, 6);   // connector pins
    });
}

QPixmap HandheldPicture()
{
    return DrawPicture([](QPainter& p) {
        p.setBrush(QColor(90, 90, 110));
        p.drawRoundedRect(8, 1, 16, 30, 3, 3);
        p.setBrush(QColor(170, 200, 170));
        p.drawRect(10, 4, 12, 14);
    });
}

QImage AnimationPattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    // Each column drawn at x is drawn again at x + period, so the right half copies the left half.
    // With an odd width, for example 9, period is 4 and the last column stays grey.
    const int period = width / 2;
    // Groups of "bits" of varying length: a one-pixel-high stream of short dashes.
    const int bits[] = {3, 1, 2, 1, 3, 2, 1, 1, 2, 3};
    int x = 1;
    // i walks bits cyclically, and the loop ends once x reaches period. For width 40 (period 20),
    // dashes start at 1, 6, 9, 13 and 16; the last one is cut to columns 16..18 by the inner test,
    // and x then becomes 21.
    for (size_t i = 0; x < period; ++i) {
        const int length = bits[i % std::size(bits)];
        for (int k = 0; k < length && x + k < period; ++k)
            for (int y = 1; y < height - 1; ++y) {
                image.setPixel(x + k, y, qRgb(0, 0, 160));
                image.setPixel(x + k + period, y, qRgb(0, 0, 160));
            }
        x += length + 2;
    }
    return image;
}

} // namespace vexa
