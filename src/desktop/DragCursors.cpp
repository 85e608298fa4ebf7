#include "desktop/DragCursors.h"

#include <QPainter>
#include <QPolygon>

#include <array>

namespace vexa {

namespace {

// The picture is twice the drawing's reach: the tip sits in the centre.
constexpr int Reach = 20;
constexpr int PictureSize = 2 * Reach;

std::array<QPixmap, 2>& LoadedCursors()
{
    static std::array<QPixmap, 2> cursors;
    return cursors;
}

QPixmap DrawDragCursor(bool copy)
{
    QPixmap picture(PictureSize, PictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(Reach, Reach);

    // The dragged thing: a dotted frame below the arrow.
    const QRect frame(5, 11, 11, 7);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);

    // The arrow, white with a black outline, its tip on the hot spot.
    const QPolygon arrow({QPoint(0, 0), QPoint(0, 12), QPoint(3, 9), QPoint(5, 13), QPoint(7, 12), QPoint(5, 8),
                          QPoint(9, 8)});
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);

    if (copy) {
        // A copy adds a plus in a box at the frame's corner.
        const QRect box(12, 13, 7, 7);
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        painter.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        painter.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    }
    return picture;
}

} // namespace

void LoadDragCursors()
{
    std::array<QPixmap, 2>& cursors = LoadedCursors();
    if (!cursors[0].isNull())
        return;
    cursors[0] = DrawDragCursor(false);
    cursors[1] = DrawDragCursor(true);
}

QPixmap DragCursorPicture(int cursor)
{
    if (cursor != crDragMove && cursor != crDragCopy)
        return {};
    return LoadedCursors()[static_cast<size_t>(cursor - 1)];
}

} // namespace vexa
