/*
 * A push button drawn with a lamp window that shows FDown. Press and Release are driven by the
 * left mouse button or the space key, and they apply the latching or momentary rule. SetDown
 * reports each real change to the OnChange callback and repaints. The lamp's offsets are
 * recomputed on each resize. Mouse tracking lets the first moves after the mouse enters pull the
 * cursor back to the centre.
 */
#include "simulator/controls/LedButton.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

namespace vexa::sim {

namespace {

// The cursor hold follows this many mouse moves after the mouse enters.
constexpr int HeldMoves = 5;

} // namespace

TLedButton::TLedButton(QWidget* parent) : QPushButton(parent), FLitColor(0, 255, 0), FUnLitColor(128, 128, 128)
{
    resize(25, 25);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    ComputeOffsets();
    update();
}

void TLedButton::SetDown(bool Value)
{
    // Setting the same value again neither calls OnChange nor repaints.
    if (Value == FDown)
        return;
    FDown = Value;
    if (FOnChange)
        FOnChange(this, Value);
    update();
}

void TLedButton::SetMomentary(bool Value)
{
    FMomentary = Value;
    // Switching to momentary lifts a button that is down, and OnChange hears of it.
    if (Value && FDown)
        SetDown(false);
}

void TLedButton::SetLitColor(const QColor& Value)
{
    if (Value == FLitColor)
        return;
    FLitColor = Value;
    update();
}

void TLedButton::SetUnLitColor(const QColor& Value)
{
    if (Value == FUnLitColor)
        return;
    FUnLitColor = Value;
    update();
}

void TLedButton::ComputeOffsets()
{
    // Centres the lamp. For a 25x25 button with a 10x4 lamp, left is (25-10)/2 = 7 and top is
    // (25-4)/2 = 10.
    FLedTop = (height() - FLedHeight) / 2;
    FLedLeft = (width() - FLedWidth) / 2;
}

void TLedButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    ComputeOffsets();
}

void TLedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    // A disabled button always draws raised and with no lamp, whatever FDown holds.
    if (FDown && isEnabled())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    if (!isEnabled())
        return;
    const int w = width();
    const int h = height();
    // The window runs from the offsets to the same offsets from the far edges. For 25x25 it spans
    // x 7..17 and y 10..14.
    const QRect window(QPoint(FLedLeft, FLedTop), QPoint(w - FLedLeft - 1, h - FLedTop - 1));
    qDrawShadePanel(&painter, window, palette(), true, 1);
    const QRect inside(QPoint(FLedLeft + 1, FLedTop + 1), QPoint(w - FLedLeft - 2, h - FLedTop - 2));
    painter.fillRect(inside, FDown ? FLitColor : FUnLitColor);
    if (hasFocus()) {
        QPen pen(Qt::white);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The focus rectangle sits two pixels outside the lamp window.
        painter.drawRect(QRect(QPoint(FLedLeft - 2, FLedTop - 2), QPoint(w - FLedLeft, h - FLedTop)));
    }
}

void TLedButton::Press()
{
    // FLatched records whether this press put the button down. The first click sets it and the
    // release keeps the button down. The next click finds the button already down, leaves FLatched
    // false, and its release lifts the button.
    FLatched = false;
    setFocus(Qt::MouseFocusReason);
    if (!FDown) {
        FLatched = true;
        SetDown(true);
    }
}

void TLedButton::Release()
{
    if (FDown && (FMomentary || !FLatched))
        SetDown(false);
}

void TLedButton::mousePressEvent(QMouseEvent* event)
{
    // QPushButton's own press handling is bypassed. Other buttons, and any press while disabled,
    // are left to the parent widget.
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    Press();
}

void TLedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    Release();
}

void TLedButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // Auto-repeat from a held space key is skipped, so one hold acts as a single press and a
    // single release.
    if (!event->isAutoRepeat())
        Press();
}

void TLedButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        Release();
}

void TLedButton::HoldCursor()
{
    // Best effort: a window system may refuse to move the cursor.
    QCursor::setPos(mapToGlobal(QPoint(width() / 2, height() / 2)));
}

void TLedButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    HoldCursor();
    // Entering centres the cursor and restarts the count.
    FMoves = 0;
}

void TLedButton::mouseMoveEvent(QMouseEvent* event)
{
    // After five moves the cursor stays free until the mouse leaves and enters again.
    if (FMoves < HeldMoves) {
        ++FMoves;
        HoldCursor();
    }
    event->accept();
}

void TLedButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    // Repaints so the focus rectangle appears or disappears.
    update();
    if (FOnEnter)
        FOnEnter(this);
}

void TLedButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    update();
    if (FOnExit)
        FOnExit(this);
}

} // namespace vexa::sim
