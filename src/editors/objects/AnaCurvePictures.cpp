/*
 * Draws a small picture of an input-to-output curve for a given name: axes, dotted marks at two
 * input positions, and then in blue either two dots or a polyline. The shape is chosen by
 * comparing the name with four strings. Any other name returns the picture with only the axes and
 * the marks.
 */
#include "editors/objects/AnaCurvePictures.h"

#include <QPainter>
#include <QPolygonF>

namespace vexa {

QPixmap AnaCurvePicture(const std::string& name)
{
    QPixmap picture(AnaCurvePictureWidth, AnaCurvePictureHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal left = 8, right = AnaCurvePictureWidth - 4, top = 4, bottom = AnaCurvePictureHeight - 8;
    // Screen y grows downwards, so out2 near the top is the higher output and out1 near the bottom
    // the lower one.
    const qreal in1 = 30, in2 = 70, out1 = bottom - 10, out2 = top + 10;
    // Axes: input to the right, output upwards.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
    painter.drawLine(QPointF(left, bottom), QPointF(left, top));
    // In 1 and In 2 marked on the input axis.
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(QPointF(in1, bottom), QPointF(in1, top));
    painter.drawLine(QPointF(in2, bottom), QPointF(in2, top));
    painter.setPen(QPen(Qt::blue, 2));
    // This name shows only two points: In 1 at the lower output and In 2 at the higher one.
    if (name == "LDIGEN") {
        painter.setBrush(Qt::blue);
        painter.drawEllipse(QPointF(in1, out1), 3, 3);
        painter.drawEllipse(QPointF(in2, out2), 3, 3);
        return picture;
    }
    QPolygonF curve;
    // The curve is flat at the lower output up to In 1, ramps up to the higher output at In 2,
    // then stays flat.
    if (name == "LFREEZEEN") {
        curve << QPointF(left, out1) << QPointF(in1, out1) << QPointF(in2, out2) << QPointF(right, out2);
    } else if (name == "LRTZEN") {
        curve << QPointF(left, bottom) << QPointF(in1, bottom) << QPointF(in1, out1) << QPointF(in2, out2)
              << QPointF(in2, bottom) << QPointF(right, bottom);
    } else if (name == "LRT100EN") {
        curve << QPointF(left, top) << QPointF(in1, top) << QPointF(in1, out1) << QPointF(in2, out2)
              << QPointF(in2, top) << QPointF(right, top);
    } else {
        return picture;
    }
    painter.drawPolyline(curve);
    return picture;
}

} // namespace vexa
