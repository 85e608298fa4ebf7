/*
 * Draws a two-way bar. paintEvent fills the inner background, draws a centre line, then draws
 * LitSegments() lines above the centre for positive values and below it otherwise. Each setter
 * repaints only when its value actually changes.
 */
#include "simulator/controls/DoubleLedPanel.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vexa::sim {

TDoubleLedPanel::TDoubleLedPanel(QWidget* parent)
    : TIndicatorPanel(parent), BGColor(palette().color(QPalette::Button)), FLedColor(0, 255, 0)
{
    resize(25, height());
}

void TDoubleLedPanel::SetLedColor(const QColor& Value)
{
    if (Value == FLedColor)
        return;
    FLedColor = Value;
    update();
}

void TDoubleLedPanel::SetLimit(int& Field, int Value)
{
    if (Value == Field)
        return;
    Field = Value;
    update();
}

void TDoubleLedPanel::SetValue(int Value) { SetLimit(FValue, Value); }
void TDoubleLedPanel::SetMaxUp(int Value) { SetLimit(FMaxUp, Value); }
void TDoubleLedPanel::SetMinUp(int Value) { SetLimit(FMinUp, Value); }
void TDoubleLedPanel::SetMaxDn(int Value) { SetLimit(FMaxDn, Value); }
void TDoubleLedPanel::SetMinDn(int Value) { SetLimit(FMinDn, Value); }

int TDoubleLedPanel::LitSegments() const
{
    // A zero value uses the down limits; with the defaults (0 and -100) it lights nothing.
    const int low = FValue > 0 ? FMinUp : FMinDn;
    const int high = FValue > 0 ? FMaxUp : FMaxDn;
    if (high == low)
        return 0;
    // Example: height 40 allows 40/4-1 = 9 steps. Value 50 with up limits 0..100 gives 0.5*9 =
    // 4.5, which rounds to 5 lines. A value past the low limit gives a negative count, which is
    // clamped to 0.
    const double fraction = (double(FValue) - low) / (double(high) - low);
    return std::max(0, int(std::lround(fraction * (height() / 4 - 1))));
}

void TDoubleLedPanel::paintEvent(QPaintEvent* event)
{
    TIndicatorPanel::paintEvent(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    if (w > 4 && h > 4)
        painter.fillRect(QRect(2, 2, w - 4, h - 4), BGColor);
    const int centre = h / 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(2, centre, w - 3, centre);
    painter.setPen(FLedColor);
    const int lit = LitSegments();
    for (int a = 0; a < lit; ++a) {
        // Upward lines start 3 pixels above the centre and downward ones 2 below, each 2 pixels
        // apart. The loop stops at the first line outside the panel.
        const int y = FValue > 0 ? centre - 2 * a - 3 : centre + 2 * a + 2;
        if (y < 0 || y >= h)
            break;
        painter.drawLine(2, y, w - 3, y);
    }
    if (hasFocus())
        DrawFocusRect(painter, 2, 2, w - 2, h - 2);
}

} // namespace vexa::sim
