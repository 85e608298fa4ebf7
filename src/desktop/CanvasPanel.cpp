/*
 * Paints the panel in layers: the colour fill, an optional single border, an optional bevel and
 * then the caption. Each border or bevel layer shrinks the inner rectangle by one pixel per side.
 * The painter is then handed to the OnPaint handler. Each setter stores its value and schedules a
 * repaint. A click is reported only for a left press followed by a left release inside the panel.
 */
#include "desktop/CanvasPanel.h"

#include <QMouseEvent>
#include <QPalette>

namespace vexa {

// The fill colour starts as the palette's Button colour.
TCanvasPanel::TCanvasPanel(QWidget* parent) : QWidget(parent), FColor(palette().color(QPalette::Button))
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCanvasPanel::SetAlignment(Qt::Alignment Value)
{
    FAlignment = Value;
    update();
}

void TCanvasPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    update();
}

void TCanvasPanel::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    update();
}

void TCanvasPanel::SetColor(const QColor& Value)
{
    FColor = Value;
    update();
}

void TCanvasPanel::SetCaption(const QString& Value)
{
    FCaption = Value;
    update();
}

void TCanvasPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect inner = rect();
    painter.fillRect(inner, FColor);
    const QPalette& colors = palette();
    if (FBorderStyle == bsSingle) {
        painter.setPen(colors.color(QPalette::WindowText));
        // A 1-pixel pen's drawRect covers width+1 pixels, so a 100x50 panel is outlined from (0,0)
        // to (99,49).
        painter.drawRect(inner.adjusted(0, 0, -1, -1));
        inner.adjust(1, 1, -1, -1);
    }
    if (FBevelOuter != bvNone) {
        const QColor light = colors.color(QPalette::Light);
        const QColor dark = colors.color(QPalette::Dark);
        // Raised puts light at top-left and dark at bottom-right; lowered swaps them.
        const QColor topLeft = FBevelOuter == bvRaised ? light : dark;
        const QColor bottomRight = FBevelOuter == bvRaised ? dark : light;
        painter.setPen(topLeft);
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
        inner.adjust(1, 1, -1, -1);
    }
    if (!FCaption.isEmpty()) {
        painter.setPen(colors.color(QPalette::ButtonText));
        painter.setFont(font());
        // The caption is always centred vertically; FAlignment only picks the horizontal
        // placement.
        painter.drawText(inner, int(FAlignment | Qt::AlignVCenter) | Qt::TextShowMnemonic, FCaption);
    }
    // Canvas() is valid only for this call; the guard's destructor clears it on return, even when
    // OnPaint throws.
    FCanvas = &painter;
    struct CanvasReset {
        QPainter*& canvas;
        ~CanvasReset() { canvas = nullptr; }
    } reset{FCanvas};
    if (FOnPaint)
        FOnPaint(this);
}

void TCanvasPanel::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    if (FOnMouseDown) {
        const QPoint point = event->position().toPoint();
        FOnMouseDown(this, event->button(), event->modifiers(), point.x(), point.y());
    }
}

void TCanvasPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    event->accept();
    if (event->button() != Qt::LeftButton || !FPressed)
        return;
    FPressed = false;
    // A release outside the panel gives no click, but the press is still forgotten.
    if (rect().contains(event->position().toPoint()) && FOnClick)
        FOnClick(this);
}

} // namespace vexa
