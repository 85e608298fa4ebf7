/*
 * Gives the indicator panels a lowered, captionless panel that takes focus on click. Each focus
 * change repaints, so subclasses can draw or drop their focus rectangle, and then calls the
 * owner's enter or exit callback.
 */
#include "simulator/controls/IndicatorPanel.h"

namespace vexa::sim {

TIndicatorPanel::TIndicatorPanel(QWidget* parent) : TCanvasPanel(parent)
{
    SetBevelOuter(bvLowered);
    SetCaption(QString());
    setFocusPolicy(Qt::ClickFocus);
}

void TIndicatorPanel::DrawFocusRect(QPainter& painter, int Left, int Top, int Right, int Bottom)
{
    // A span narrower than one pixel draws nothing. The rectangle is one pixel smaller so its
    // outline ends on Right-1 and Bottom-1.
    if (Right - Left < 1 || Bottom - Top < 1)
        return;
    QPen pen(Qt::white);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(Left, Top, Right - Left - 1, Bottom - Top - 1));
}

void TIndicatorPanel::focusInEvent(QFocusEvent* event)
{
    TCanvasPanel::focusInEvent(event);
    update();
    if (FOnEnter)
        FOnEnter(this);
}

void TIndicatorPanel::focusOutEvent(QFocusEvent* event)
{
    TCanvasPanel::focusOutEvent(event);
    update();
    if (FOnExit)
        FOnExit(this);
}

} // namespace vexa::sim
