/*
 * A fixed 13 x 13 lamp. SetLit repaints only when the state actually changes, and paintEvent fills
 * a circle with the lit colour or with grey.
 */
#include "linkui/StatusLight.h"

#include <QPainter>

namespace vexa {

TStatusLight::TStatusLight(QColor litColour, QWidget* parent) : QWidget(parent), litColour_(litColour)
{
    setFixedSize(13, 13);
}

void TStatusLight::SetLit(bool lit)
{
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void TStatusLight::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(lit_ ? litColour_ : QColor(Qt::gray));
    // The half-pixel inset and the one-pixel-smaller size keep the antialiased outline inside the
    // widget.
    p.drawEllipse(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
}

} // namespace vexa
