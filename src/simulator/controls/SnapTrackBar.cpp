/*
 * A slider that, while its thumb is shown, pulls the mouse cursor onto the thumb when the mouse
 * enters and for up to HoldStrength further moves, counted down in FHoldCount. A press clears that
 * count and is replayed at the thumb's centre, so the thumb is grabbed rather than paged. A
 * release is passed with its button and position to the optional mouse-up callback. With the thumb
 * hidden, only the groove and tick marks are drawn and presses are swallowed.
 */
#include "simulator/controls/SnapTrackBar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace vexa::sim {

namespace {

constexpr int MaxHoldStrength = 50;

} // namespace

TSnapTrackBar::TSnapTrackBar(QWidget* parent) : TSnapTrackBar(Qt::Vertical, parent) {}

TSnapTrackBar::TSnapTrackBar(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the hold
    // countdown would not run.
    setMouseTracking(true);
}

void TSnapTrackBar::SetSpringing(bool Value)
{
    FSpringing = Value;
    // The middle is found by integer division; a range of 0..99 puts the thumb at 49.
    setValue(minimum() + (maximum() - minimum()) / 2);
}

void TSnapTrackBar::SetHoldStrength(int Value)
{
    // For example, -3 becomes 0 and 80 becomes 50.
    FHoldStrength = Value < 0 ? 0 : Value > MaxHoldStrength ? MaxHoldStrength : Value;
}

void TSnapTrackBar::SetThumbVisible(bool Value)
{
    if (Value == FThumbVisible)
        return;
    FThumbVisible = Value;
    update();
}

void TSnapTrackBar::paintEvent(QPaintEvent* event)
{
    if (FThumbVisible) {
        QSlider::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // SC_SliderHandle is left out, so the thumb is not drawn.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

QPoint TSnapTrackBar::ThumbCentre() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
}

void TSnapTrackBar::HoldCursor()
{
    // Best effort: a window system may refuse to move the cursor.
    QCursor::setPos(mapToGlobal(ThumbCentre()));
}

void TSnapTrackBar::enterEvent(QEnterEvent* event)
{
    if (isVisible() && FThumbVisible) {
        // Entering arms the hold. A hidden slider, or one without a thumb, clears the count
        // instead, so a count left over from before cannot move the cursor.
        FHoldCount = FHoldStrength;
        HoldCursor();
    } else {
        FHoldCount = 0;
    }
    QSlider::enterEvent(event);
}

void TSnapTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    if (FHoldCount > 0) {
        --FHoldCount;
        HoldCursor();
    }
    QSlider::mouseMoveEvent(event);
}

void TSnapTrackBar::mousePressEvent(QMouseEvent* event)
{
    // Any press ends the hold, so the cursor is free to drag.
    FHoldCount = 0;
    if (!FThumbVisible) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    // A click grabs the thumb where it is instead of paging towards the click.
    const QPointF centre = ThumbCentre();
    QMouseEvent atThumb(event->type(), centre, mapToGlobal(centre), event->button(), event->buttons(),
                        event->modifiers(), event->pointingDevice());
    QSlider::mousePressEvent(&atThumb);
    // The real event's acceptance follows what the slider did with the replayed one, so Qt
    // propagates it to the parent the same way.
    event->setAccepted(atThumb.isAccepted());
}

void TSnapTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // The callback runs after the slider has handled the release, with the position in the
    // slider's own coordinates.
    if (FOnMouseUp) {
        const QPoint point = event->position().toPoint();
        FOnMouseUp(this, event->button(), point.x(), point.y());
    }
}

} // namespace vexa::sim
