/*
 * Draws the splash picture in layers onto the caller's painter: a diagonal dark-to-steel gradient
 * with a soft glow at the upper right, then traces, a module block with lamps and the VEXA mark,
 * then an amber rule on the left. All positions are pixel offsets from the area's edges, so the
 * right-hand drawing keeps its place at any width. The painter state is saved first and restored
 * at the end.
 */
#include "desktop/SplashPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vexa {

namespace {

const QColor DeepBlue(8, 28, 64);
const QColor SteelBlue(24, 78, 140);
const QColor TraceBlue(90, 160, 230);
const QColor SignalAmber(255, 184, 48);

void PaintBackground(QPainter& painter, const QRect& area)
{
    QLinearGradient field(area.topLeft(), area.bottomRight());
    field.setColorAt(0.0, DeepBlue);
    field.setColorAt(1.0, SteelBlue);
    painter.fillRect(area, field);

    // The glow centre sits 150 px left of the right edge and 140 px below the top, fading from
    // alpha 90 to clear over 260 px, so filling the whole area tints only the upper right.
    QRadialGradient glow(area.right() - 150, area.top() + 140, 260);
    glow.setColorAt(0.0, QColor(120, 190, 255, 90));
    glow.setColorAt(1.0, QColor(120, 190, 255, 0));
    painter.fillRect(area, glow);
}

// Signal traces that run from the right edge into a module block, like the
// wiring of a machine's master module and its expansion modules.
void PaintTraces(QPainter& painter, const QRect& area)
{
    const int blockLeft = area.right() - 250;
    const int blockTop = area.top() + 60;
    const QRect block(blockLeft, blockTop, 170, 150);

    painter.setPen(QPen(TraceBlue, 2));
    for (int i = 0; i < 6; ++i) {
        const int y = blockTop + 20 + i * 22;
        QPainterPath trace;
        trace.moveTo(block.right(), y);
        trace.lineTo(block.right() + 30 + i * 6, y);
        trace.lineTo(block.right() + 30 + i * 6, y + 40 + i * 10);
        // Each trace ends at area.right() + 1, just past the last column, so it reaches the very
        // edge; in a 600 x 300 area the block's right edge is 518, and trace 0 runs from 518 to
        // 548, down from 80 to 120, then to 600.
        trace.lineTo(area.right() + 1, y + 40 + i * 10);
        painter.drawPath(trace);
        painter.setBrush(SignalAmber);
        painter.drawEllipse(QPoint(block.right() + 30 + i * 6, y), 3, 3);
        // The brush goes back to none so the next trace path is only stroked, not filled.
        painter.setBrush(Qt::NoBrush);
    }

    painter.setPen(QPen(TraceBlue, 2));
    painter.setBrush(QColor(12, 40, 86, 220));
    painter.drawRoundedRect(block, 10, 10);

    // Three rows of channel lamps on the module.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column) {
            // Cells 1, 5, 9, 13 and 17 of the 18 (row x 6 + column) stay dark; the other 13 light
            // amber.
            const bool lit = (row * 6 + column) % 4 != 1;
            painter.setPen(Qt::NoPen);
            painter.setBrush(lit ? SignalAmber : QColor(60, 90, 130));
            painter.drawEllipse(QPoint(block.left() + 25 + column * 24, block.top() + 95 + row * 18), 5, 5);
        }

    QFont mark(QStringLiteral("Sans Serif"));
    mark.setPixelSize(40);
    mark.setBold(true);
    painter.setFont(mark);
    painter.setPen(Qt::white);
    painter.drawText(QRect(block.left(), block.top() + 10, block.width(), 60), Qt::AlignCenter,
                     QStringLiteral("VEXA"));
}

// A thin amber rule under the place of the program's name.
void PaintRule(QPainter& painter, const QRect& area)
{
    painter.setPen(QPen(SignalAmber, 3));
    painter.drawLine(area.left() + 45, area.top() + 210, area.left() + 300, area.top() + 210);
}

} // namespace

void PaintSplashPicture(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBackground(painter, area);
    PaintTraces(painter, area);
    PaintRule(painter, area);
    painter.restore();
}

} // namespace vexa
