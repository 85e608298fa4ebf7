#include "editors/ModePictures.h"

#include <QPainter>
#include <QPolygon>

namespace vexa {

namespace {

constexpr int Width = 16;
constexpr int Height = 12;

} // namespace

QPixmap DrawModePicture(const std::string& name)
{
    if (name != "FREEZE" && name != "RTZ" && name != "RT100" && name != "DIG")
        return {};
    QPixmap picture(Width, Height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The axes of a small curve: the input along, the output up.
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.drawLine(1, Height - 2, Width - 1, Height - 2);
    painter.drawLine(1, 1, 1, Height - 2);
    painter.setPen(QPen(Qt::darkBlue, 2));
    const int top = 3;
    const int bottom = Height - 3;
    if (name == "DIG") {
        // A square wave: off, on, off.
        painter.drawPolyline(QPolygon({QPoint(3, bottom), QPoint(6, bottom), QPoint(6, top), QPoint(11, top),
                                       QPoint(11, bottom), QPoint(14, bottom)}));
        return picture;
    }
    // The line of the object rising over the input range ...
    painter.drawLine(3, bottom, 10, top);
    // ... and what the output does past its end.
    if (name == "FREEZE")
        painter.drawLine(10, top, 14, top);
    else if (name == "RTZ")
        painter.drawPolyline(QPolygon({QPoint(10, top), QPoint(10, bottom), QPoint(14, bottom)}));
    else
        painter.drawPolyline(QPolygon({QPoint(10, top), QPoint(10, 1), QPoint(14, 1)}));
    return picture;
}

} // namespace vexa
