/*
 * Paints the page's two pictures into transparent pixmaps of the size asked for, with
 * antialiasing. Every shape, pen width and font size is scaled from the pixmap's width and height,
 * so the pictures fit whatever rectangle the page works out from its font.
 */
#include "FileInfoPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vexa {

namespace {

const QColor DeepBlue(8, 28, 64);
const QColor SteelBlue(24, 78, 140);
const QColor SignalAmber(255, 184, 48);

QPixmap Transparent(const QSize& size)
{
    // The size is raised to at least 1 x 1, so a zero or negative size still gives a pixmap that
    // can be painted on.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap PaintFileInfoLogo(const QSize& size)
{
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel on each side so the antialiased edge stays inside the pixmap.
    const QRectF area(0.5, 0.5, pixmap.width() - 1.0, pixmap.height() - 1.0);
    QLinearGradient field(area.topLeft(), area.bottomRight());
    field.setColorAt(0.0, DeepBlue);
    field.setColorAt(1.0, SteelBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(field);
    // The corner radius is a sixth of the height.
    painter.drawRoundedRect(area, area.height() / 6, area.height() / 6);

    QFont mark(QStringLiteral("Sans Serif"));
    mark.setBold(true);
    // 55% of the height with a floor of 6 pixels: a 35-pixel height gives 385 / 20 = 19.
    mark.setPixelSize(qMax(6, pixmap.height() * 11 / 20));
    painter.setFont(mark);
    painter.setPen(Qt::white);
    // The text is centred in the top 80%, so it sits above the rule drawn at 82%.
    const QRectF textArea(area.left(), area.top(), area.width(), area.height() * 0.8);
    painter.drawText(textArea, Qt::AlignCenter, QStringLiteral("VEXA"));
    // The rule is a twelfth of the height thick, at least 1 pixel.
    painter.setPen(QPen(SignalAmber, qMax(1.0, area.height() / 12)));
    const qreal ruleY = area.top() + area.height() * 0.82;
    // The rule spans the middle 60% of the width.
    painter.drawLine(QPointF(area.left() + area.width() * 0.2, ruleY), QPointF(area.right() - area.width() * 0.2, ruleY));
    return pixmap;
}

QPixmap PaintFileInfoLock(const QSize& size)
{
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = pixmap.width();
    const qreal h = pixmap.height();
    // The shackle over the upper half, the body below it.
    const qreal stroke = qMax(1.0, w / 7);
    painter.setPen(QPen(QColor(90, 90, 90), stroke));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(w * 0.28, h * 0.5);
    shackle.lineTo(w * 0.28, h * 0.3);
    // The arc box starts at stroke / 2 so the top of the stroke is not clipped. The sweep from 180
    // to 0 degrees goes clockwise over the top, and the box from 0.28w to 0.72w meets both legs.
    shackle.arcTo(QRectF(w * 0.28, stroke / 2, w * 0.44, h * 0.4), 180, -180);
    shackle.lineTo(w * 0.72, h * 0.5);
    painter.drawPath(shackle);
    painter.setPen(QPen(QColor(120, 80, 0), 1));
    painter.setBrush(SignalAmber);
    // The body (0.45h to 0.97h) is drawn after the shackle, so it covers the legs' ends at 0.5h.
    painter.drawRoundedRect(QRectF(w * 0.1, h * 0.45, w * 0.8, h * 0.52), w / 10, w / 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 80, 0));
    painter.drawEllipse(QPointF(w * 0.5, h * 0.68), w * 0.08, w * 0.08);
    return pixmap;
}

} // namespace vexa
