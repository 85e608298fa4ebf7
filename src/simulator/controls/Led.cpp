/*
 * A lamp that shows its state through the panel colour. ShowState sets the button face while
 * disabled, and otherwise the lit or dark colour of its pair. It runs when Active changes and when
 * the enabled state changes; a focus rectangle is drawn over the panel.
 */
#include "simulator/controls/Led.h"

#include <QEvent>
#include <QPalette>

namespace vexa::sim {

QColor LedLitColor(TLedColors Color)
{
    // Green and any other value fall through to the green colour below.
    switch (Color) {
    case lcYellow:
        return QColor(255, 255, 0);
    case lcRed:
        return QColor(255, 0, 0);
    case lcGreen:
        break;
    }
    return QColor(0, 255, 0);
}

QColor LedDarkColor(TLedColors Color)
{
    switch (Color) {
    case lcYellow:
        return QColor(144, 144, 0);
    case lcRed:
        return QColor(128, 0, 0);
    case lcGreen:
        break;
    }
    return QColor(0, 128, 0);
}

TLed::TLed(QWidget* parent) : TIndicatorPanel(parent), FDisabledColor(palette().color(QPalette::Button))
{
    resize(14, 8);
}

void TLed::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    ShowState();
}

void TLed::SetLedColor(TLedColors Value)
{
    if (Value == FLedColor)
        return;
    FLedColor = Value;
    update();
}

void TLed::ShowState()
{
    // The colour goes to the panel through SetColor; this control only adds the focus rectangle.
    if (!isEnabled())
        SetColor(FDisabledColor);
    else
        SetColor(FActive ? LedLitColor(FLedColor) : LedDarkColor(FLedColor));
}

void TLed::changeEvent(QEvent* event)
{
    // The base class handles the event first, so isEnabled() already reports the new state when
    // ShowState reads it.
    TIndicatorPanel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ShowState();
}

void TLed::paintEvent(QPaintEvent* event)
{
    TIndicatorPanel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // The focus rectangle covers pixels 2..width-4 across and 2..height-3 down.
    DrawFocusRect(painter, 2, 2, width() - 3, height() - 2);
}

} // namespace vexa::sim
