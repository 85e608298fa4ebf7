/*
 * Draws the status bar's lock and chain-link pictures with antialiased QPainter strokes onto
 * fixed-size transparent images. Each accessor draws both of its variants once, on its first call,
 * into function-local statics and returns references to them, so every caller shares the same two
 * images for the rest of the program.
 */
#include "tool/StatusPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace vexa {

namespace {

constexpr int LockWidth = 11;
constexpr int LockHeight = 14;
constexpr int LinkWidth = 22;
constexpr int LinkHeight = 12;

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage DrawLock(bool shut)
{
    QImage image = Blank(LockWidth, LockHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shackle: an arch over the body, lifted out of its left socket when open.
    QPen shackle(QColor(90, 90, 90), 1.6);
    painter.setPen(shackle);
    painter.setBrush(Qt::NoBrush);
    // Open, the lift of 2.5 starts the left leg at y 4.5 instead of 7.0, above the body's top edge
    // at 6.5. The right leg still runs down to 7.0, so only the left side leaves its socket.
    const qreal lift = shut ? 0.0 : 2.5;
    QPainterPath arch;
    arch.moveTo(2.5, 7.0 - (shut ? 0.0 : lift));
    arch.lineTo(2.5, 4.0 - lift);
    arch.arcTo(QRectF(2.5, 1.0 - lift, 6.0, 6.0), 180.0, -180.0);
    arch.lineTo(8.5, 7.0);
    painter.drawPath(arch);
    // The body, brass-coloured with a dark keyhole.
    painter.setPen(QPen(QColor(120, 90, 10), 1.0));
    painter.setBrush(QColor(222, 178, 40));
    // The half-pixel offsets centre the 1-pixel pen on whole pixels. The body spans x 0 to 11 and
    // y 6 to 14, which fills the 11 by 14 image exactly.
    painter.drawRect(QRectF(0.5, 6.5, 10.0, 7.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 40, 0));
    painter.drawEllipse(QRectF(4.25, 8.2, 2.5, 2.5));
    painter.drawRect(QRectF(5.0, 10.0, 1.0, 2.2));
    return image;
}

QImage DrawLink(bool closed)
{
    QImage image = Blank(LinkWidth, LinkHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Two chain links: joined when the simulator is there, apart when not.
    const qreal gap = closed ? 0.0 : 2.5;
    painter.setPen(QPen(closed ? QColor(0, 110, 0) : QColor(110, 110, 110), 2.0));
    painter.drawRoundedRect(QRectF(1.0, 2.0, 11.0 - gap, 8.0), 4.0, 4.0);
    painter.drawRoundedRect(QRectF(10.0 + gap, 2.0, 11.0 - gap, 8.0), 4.0, 4.0);
    return image;
}

} // namespace

const QImage& LockPicture(bool shut)
{
    // The statics are built on first use, so both pictures of a kind are drawn together.
    static const QImage shutLock = DrawLock(true);
    static const QImage openLock = DrawLock(false);
    return shut ? shutLock : openLock;
}

const QImage& LinkPicture(bool closed)
{
    static const QImage closedLink = DrawLink(true);
    static const QImage openLink = DrawLink(false);
    return closed ? closedLink : openLink;
}

} // namespace vexa
