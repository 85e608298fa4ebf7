/*
 * Paints the three 20-pixel measuring button icons in code. Each picture function gives a drawing
 * lambda to one helper, which renders it antialiased on a transparent pixmap and wraps the pixmap
 * in an icon.
 */
#include "tool/measuring/MeasureButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace vexa {

namespace {

constexpr int Size = 20;

QIcon Drawn(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting must end before the pixmap is handed to the icon, so the drawing is finished when
    // it is copied.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon StartMeasurePicture()
{
    return Drawn([](QPainter& p) {
        QPainterPath triangle;
        // The triangle points right, from (5,3) and (5,17) to the tip at (17,10).
        triangle.moveTo(5, 3);
        triangle.lineTo(17, 10);
        triangle.lineTo(5, 17);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0, 96, 0), 1));
        p.setBrush(QColor(0, 176, 0));
        p.drawPath(triangle);
    });
}

QIcon StopMeasurePicture()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(208, 0, 0));
        // The half-pixel origin puts the 1-pixel pen on whole pixels, so the square's edges stay
        // sharp despite antialiasing.
        p.drawRect(QRectF(4.5, 4.5, 11, 11));
    });
}

QIcon MultimeterPicture()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(QColor(64, 64, 64), 1));
        p.setBrush(QColor(240, 200, 0));
        p.drawRoundedRect(QRectF(3.5, 1.5, 13, 17), 2, 2);
        p.setBrush(QColor(224, 240, 224));
        p.drawRect(QRectF(5.5, 3.5, 9, 5));
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.drawLine(QPointF(7, 7.5), QPointF(12, 4.5));
        p.setBrush(QColor(64, 64, 64));
        p.drawEllipse(QPointF(10, 13.5), 2.5, 2.5);
    });
}

} // namespace vexa
