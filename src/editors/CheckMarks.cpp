/*
 * Draws the check dialogs' small pictures at run time on transparent square pixmaps, so no image
 * files are needed. The pictures are a red disc with a white cross, a yellow triangle with an
 * exclamation stroke, a green disc with a tick, a larger pale red disc, and 12-pixel coloured
 * squares for the statistics icons. Each function starts from Blank, turns on antialiasing and
 * returns the finished pixmap.
 */
#include "editors/CheckMarks.h"

#include <QPainter>
#include <QPainterPath>

namespace vexa {

namespace {

// Edge length of the three marks in pixels; the background is MarkSize + 8 = 28, so it is wider
// than the mark it sits behind.
constexpr int MarkSize = 20;

QPixmap Blank(int size)
{
    QPixmap picture(size, size);
    // A QPixmap made from a size has undefined contents, so it is cleared to transparent before
    // anything is painted.
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QPixmap ErrorMark()
{
    QPixmap picture = Blank(MarkSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 0, 0));
    // The disc spans 2..18 of the 20-pixel square, which leaves room for the antialiased edge.
    painter.drawEllipse(QRectF(2, 2, MarkSize - 4, MarkSize - 4));
    painter.setPen(QPen(Qt::white, 2.5));
    // The cross runs from (7,7) to (13,13) and from (13,7) to (7,13), inside the disc.
    painter.drawLine(QPointF(7, 7), QPointF(MarkSize - 7, MarkSize - 7));
    painter.drawLine(QPointF(MarkSize - 7, 7), QPointF(7, MarkSize - 7));
    return picture;
}

QPixmap WarningMark()
{
    QPixmap picture = Blank(MarkSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    // The apex is at (10, 1.5) and the base corners are at (18.5, 18) and (1.5, 18).
    triangle.moveTo(MarkSize / 2.0, 1.5);
    triangle.lineTo(MarkSize - 1.5, MarkSize - 2.0);
    triangle.lineTo(1.5, MarkSize - 2.0);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(120, 90, 0), 1));
    painter.setBrush(QColor(255, 210, 0));
    painter.drawPath(triangle);
    painter.setPen(QPen(Qt::black, 2));
    // The exclamation stroke runs from y 7 to 12.5; the 2-pixel pen draws the point at 15.5 as its
    // dot.
    painter.drawLine(QPointF(MarkSize / 2.0, 7), QPointF(MarkSize / 2.0, 12.5));
    painter.drawPoint(QPointF(MarkSize / 2.0, 15.5));
    return picture;
}

QPixmap CalmMark()
{
    QPixmap picture = Blank(MarkSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 150, 60));
    painter.drawEllipse(QRectF(2, 2, MarkSize - 4, MarkSize - 4));
    painter.setPen(QPen(Qt::white, 2.5));
    // The tick goes down from (6, 10.5) to (9, 13.5) and then up to (14.5, 7).
    painter.drawPolyline(QPolygonF({QPointF(6, 10.5), QPointF(9, 13.5), QPointF(14.5, 7)}));
    return picture;
}

QPixmap ErrorBackground()
{
    QPixmap picture = Blank(MarkSize + 8);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 200, 200));
    // The disc fills the whole 28-pixel square.
    painter.drawEllipse(QRectF(0, 0, MarkSize + 8, MarkSize + 8));
    return picture;
}

QIcon StatisticsStateIcon(int index)
{
    // Blue is for modules, green for channels and grey for the summary, matching the indices given
    // in the header.
    static const QColor colours[] = {QColor(0, 90, 170), QColor(0, 140, 70), QColor(90, 90, 90)};
    QPixmap picture = Blank(12);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Any index outside 0..2 falls back to grey, so the array is never read out of range.
    painter.setBrush(colours[index >= 0 && index < 3 ? index : 2]);
    painter.drawRect(QRectF(1, 1, 10, 10));
    return QIcon(picture);
}

} // namespace vexa
