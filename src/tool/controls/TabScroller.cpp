/*
 * Draws and runs a two-arrow scroller whose pictures are drawn on demand from their names. A left
 * press on an arrow that can move marks it pressed, moves toggle whether it shows down, and a
 * release while it shows down steps FRange; OnClick fires only when the position really changed.
 * Each paint picks the normal, DN or DIS picture of each arrow from FRange.CanMove and the press
 * state.
 */
#include "tool/controls/TabScroller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace vexa {

namespace {

// Size of one arrow picture; the widget is one arrow high.
constexpr int ArrowWidth = 12;
constexpr int ArrowHeight = 13;
// The increment arrow starts at this column.
constexpr int IncrementColumn = 11;

enum class ArrowLook { Normal, Pressed, Disabled };

// A button face with a small solid triangle pointing the given way.
QImage DrawArrow(Qt::ArrowType direction, ArrowLook look)
{
    QImage image(ArrowWidth, ArrowHeight, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    // QRect's right edge is left + width - 1, so this frame covers columns 0..10 and rows 0..11,
    // leaving the image's last column and row in the grey fill.
    const QRect frame(0, 0, ArrowWidth - 1, ArrowHeight - 1);
    // Pressed arrows get a flat grey outline; the others get a raised look, white on top and left,
    // black on bottom and right.
    if (look == ArrowLook::Pressed) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(frame);
    } else {
        painter.setPen(Qt::white);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(Qt::black);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
    }
    // A pressed arrow's triangle moves one pixel right and down, centre (5,6) becoming (6,7).
    const int shift = look == ArrowLook::Pressed ? 1 : 0;
    const int cx = 5 + shift;
    const int cy = 6 + shift;
    QPolygon triangle;
    switch (direction) {
    // Each triangle is 3 pixels from tip to base and 6 across, e.g. the normal left arrow has its
    // tip at (3,6) and its base on column 6 from row 3 to row 9.
    case Qt::LeftArrow: triangle << QPoint(cx - 2, cy) << QPoint(cx + 1, cy - 3) << QPoint(cx + 1, cy + 3); break;
    case Qt::RightArrow: triangle << QPoint(cx + 2, cy) << QPoint(cx - 1, cy - 3) << QPoint(cx - 1, cy + 3); break;
    case Qt::UpArrow: triangle << QPoint(cx, cy - 2) << QPoint(cx - 3, cy + 1) << QPoint(cx + 3, cy + 1); break;
    default: triangle << QPoint(cx, cy + 2) << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1); break;
    }
    // Disabled arrows use grey for both outline and fill.
    const QColor ink = look == ArrowLook::Disabled ? QColor(128, 128, 128) : QColor(Qt::black);
    painter.setPen(ink);
    painter.setBrush(ink);
    painter.drawPolygon(triangle);
    return image;
}

} // namespace

QImage ScrollerArrowPicture(const QString& name)
{
    struct Arrow {
        const char* base;
        Qt::ArrowType direction;
    };
    static const Arrow arrows[] = {
        {"SBLEFT", Qt::LeftArrow}, {"SBRIGHT", Qt::RightArrow}, {"SBUP", Qt::UpArrow}, {"SBDOWN", Qt::DownArrow}};
    // A name matches the plain base, the base with DN (pressed) or the base with DIS (disabled);
    // any other name falls through to a null image.
    for (const Arrow& arrow : arrows) {
        const QString base = QLatin1String(arrow.base);
        if (name == base)
            return DrawArrow(arrow.direction, ArrowLook::Normal);
        if (name == base + QLatin1String("DN"))
            return DrawArrow(arrow.direction, ArrowLook::Pressed);
        if (name == base + QLatin1String("DIS"))
            return DrawArrow(arrow.direction, ArrowLook::Disabled);
    }
    return QImage();
}

TTabScroller::TTabScroller(const QString& decrementName, const QString& incrementName, QWidget* parent)
    : QWidget(parent), FDecrementName(decrementName), FIncrementName(incrementName)
{
    // Drawn over the whole area: the background never shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // One arrow high; the width comes from ScrollerDesignWidth.
    resize(ScrollerDesignWidth - 1, ArrowHeight);
}

void TTabScroller::SetMin(int Value)
{
    FRange.SetMin(Value);
    update();
}

void TTabScroller::SetMax(int Value)
{
    FRange.SetMax(Value);
    update();
}

void TTabScroller::SetPosition(int Value)
{
    // Only a call that FRange reports as a change repaints and fires OnClick.
    if (FRange.SetPosition(Value))
        PositionChanged();
}

void TTabScroller::PositionChanged()
{
    update();
    // OnClick is optional and receives the scroller as sender.
    if (FOnClick)
        FOnClick(this);
}

void TTabScroller::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto pictureName = [this](const QString& base, TScrollDirection direction) {
        // The disabled check comes first, so an arrow that cannot move never shows down.
        if (!FRange.CanMove(direction))
            return base + QLatin1String("DIS");
        if (FPressed == direction && FShownDown)
            return base + QLatin1String("DN");
        return base;
    };
    // The increment arrow starts at column 11 while the decrement one spans columns 0..11, so the
    // increment picture covers the decrement's last column.
    painter.drawImage(0, 0, ScrollerArrowPicture(pictureName(FDecrementName, TScrollDirection::Decrement)));
    painter.drawImage(IncrementColumn, 0,
                      ScrollerArrowPicture(pictureName(FIncrementName, TScrollDirection::Increment)));
}

void TTabScroller::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const TScrollDirection direction = ScrollDirectionAt(event->position().toPoint().x());
    // A press on an arrow that cannot move is ignored and leaves no pressed state.
    if (!FRange.CanMove(direction))
        return;
    FPressed = direction;
    FShownDown = true;
    update();
}

void TTabScroller::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click counts as a new press, so quick repeated clicks each step once.
    mousePressEvent(event);
}

bool TTabScroller::InsidePressedHalf(const QPoint& point) const
{
    // True only while the point is inside the widget and over the same arrow as the press.
    return rect().contains(point) && ScrollDirectionAt(point.x()) == FPressed;
}

void TTabScroller::mouseMoveEvent(QMouseEvent* event)
{
    if (FPressed == TScrollDirection::None)
        return;
    const bool inside = InsidePressedHalf(event->position().toPoint());
    // Repaints only when the pressed arrow flips between shown down and up.
    if (inside != FShownDown) {
        FShownDown = inside;
        update();
    }
}

void TTabScroller::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || FPressed == TScrollDirection::None)
        return;
    // The press is cleared before stepping, so the repaint and OnClick already see no pressed
    // arrow; a release away from the arrow steps nothing.
    const TScrollDirection direction = FPressed;
    const bool act = FShownDown;
    FPressed = TScrollDirection::None;
    FShownDown = false;
    update();
    // Steps only when the arrow was still shown down, and reports a change only when Step returns
    // true.
    if (act && FRange.Step(direction))
        PositionChanged();
}

} // namespace vexa
