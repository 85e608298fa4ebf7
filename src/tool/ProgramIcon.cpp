/*
 * Draws the program icon in code with QPainter instead of loading an image. It draws a rounded
 * dark-blue block with a white "V" and three amber lamps, then adds it to one QIcon at six sizes.
 */
#include "tool/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace vexa {

namespace {

const QColor DeepBlue(8, 28, 64);
const QColor TraceBlue(90, 160, 230);
const QColor SignalAmber(255, 184, 48);

QPixmap IconPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal edge = size / 16.0;
    const QRectF block(edge, edge, size - 2 * edge, size - 2 * edge);
    painter.setPen(QPen(TraceBlue, std::max<qreal>(1.0, size / 24.0)));
    painter.setBrush(DeepBlue);
    painter.drawRoundedRect(block, size / 6.0, size / 6.0);

    // A "V" over three lamps, like the master module's front.
    QFont mark(QStringLiteral("Sans Serif"));
    // The glyph height is about nine sixteenths of the icon: 9 pixels at 16 and 72 at 128, but
    // never under 6.
    mark.setPixelSize(std::max(6, size * 9 / 16));
    mark.setBold(true);
    painter.setFont(mark);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(block.left(), block.top(), block.width(), block.height() * 0.72), Qt::AlignCenter,
                     QStringLiteral("V"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(SignalAmber);
    const qreal radius = std::max<qreal>(0.8, size / 20.0);
    // The lamps sit at one, two and three quarters of the block's width, just above its bottom
    // edge.
    for (int lamp = 0; lamp < 3; ++lamp)
        painter.drawEllipse(QPointF(block.left() + block.width() * (lamp + 1) / 4.0, block.bottom() - size * 0.16),
                            radius, radius);
    return picture;
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is painted on its own rather than scaled from one picture, so small icons stay
    // sharp.
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(IconPicture(size));
    return icon;
}

} // namespace vexa
