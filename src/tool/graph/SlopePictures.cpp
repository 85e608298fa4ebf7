#include "tool/graph/SlopePictures.h"

#include <QPainter>

namespace vexa {

QPixmap SlopePicture(int slope)
{
    QPixmap picture(SlopePictureSize, SlopePictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    const int last = SlopePictureSize - 1;
    switch (slope) {
    case 1: // low, a rising edge, high
        painter.drawLine(0, last, 3, last);
        painter.drawLine(3, last, 5, 0);
        painter.drawLine(5, 0, last, 0);
        break;
    case 2: // high, a falling edge, low
        painter.drawLine(0, 0, 3, 0);
        painter.drawLine(3, 0, 5, last);
        painter.drawLine(5, last, last, last);
        break;
    default: // a flat line through the middle
        painter.drawLine(0, last / 2, last, last / 2);
        break;
    }
    return picture;
}

} // namespace vexa
