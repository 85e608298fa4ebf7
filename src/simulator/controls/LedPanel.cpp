/*
 * Draws a bar whose lit segments, one horizontal line every two pixels, grow with the value's
 * place between Min and Max. Each setter repaints only when its value really changes. paintEvent
 * gets the count from LitSegments and draws the lines from the top, or from the bottom when
 * BottomToTop is set, after first filling the unlit part above them with BGColor.
 */
#include "simulator/controls/LedPanel.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vexa::sim {

TLedPanel::TLedPanel(QWidget* parent)
    : TIndicatorPanel(parent), BGColor(palette().color(QPalette::Button)), FLedColor(0, 255, 0)
{
    resize(25, height());
}

void TLedPanel::SetLedColor(const QColor& Value)
{
    if (Value == FLedColor)
        return;
    FLedColor = Value;
    update();
}

void TLedPanel::SetValue(int Value)
{
    if (Value == FValue)
        return;
    FValue = Value;
    update();
}

void TLedPanel::SetMin(int Value)
{
    if (Value == FMin)
        return;
    FMin = Value;
    update();
}

void TLedPanel::SetMax(int Value)
{
    if (Value == FMax)
        return;
    FMax = Value;
    update();
}

void TLedPanel::SetBottomToTop(bool Value)
{
    if (Value == FBottomToTop)
        return;
    FBottomToTop = Value;
    update();
}

int TLedPanel::LitSegments() const
{
    if (FMax == FMin)
        return 0;
    const double fraction = (double(FValue) - FMin) / (double(FMax) - FMin);
    // The bar has height()/2 - 1 segment slots (integer division). For example, height 42 gives 20
    // slots, and value 50 in 0..100 gives lround(0.5 * 20) = 10. A value below Min gives a
    // negative count, which is raised to 0.
    return std::max(0, int(std::lround(fraction * (height() / 2 - 1))));
}

void TLedPanel::paintEvent(QPaintEvent* event)
{
    TIndicatorPanel::paintEvent(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int lit = LitSegments();
    if (FBottomToTop) {
        // With h 42 and 10 lit segments, bottom is 21, so rows 2-20 are cleared and the topmost
        // lit line sits on row 21.
        const int bottom = h - 2 * lit - 1;
        if (bottom > 2)
            painter.fillRect(QRect(2, 2, w - 4, bottom - 2), BGColor);
    }
    painter.setPen(FLedColor);
    for (int b = 0; b < lit; ++b) {
        const int y = FBottomToTop ? h - 3 - 2 * b : 2 + 2 * b;
        // LitSegments has no upper limit, so the loop stops at the first line that would fall
        // outside the widget.
        if (y < 0 || y >= h)
            break;
        painter.drawLine(2, y, w - 3, y);
    }
    if (hasFocus())
        DrawFocusRect(painter, 2, 2, w - 2, h - 2);
}

} // namespace vexa::sim
