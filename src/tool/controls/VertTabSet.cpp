/*
 * Sets up the vertical tab set's font, size, edge pictures and background, and rebuilds the edge
 * pictures when the owner-draw width changes.
 */
#include "tool/controls/VertTabSet.h"

#include "tool/controls/VertScroller.h"

#include <QFontMetrics>

namespace vexa {

TVertTabSet::TVertTabSet(QWidget* parent) : THVTabSet(new TVertScroller, parent)
{
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(21, 185);
    RebuildEdges();
    RebuildBackground();
}

void TVertTabSet::KeepSelectedVisible()
{
    KeepSelectedVisibleAlongStrip();
}

int TVertTabSet::StandardDepth() const
{
    // The depth is the width of "W" in the set's font plus 4 pixels.
    return QFontMetrics(font()).horizontalAdvance(QStringLiteral("W")) + 4;
}

void TVertTabSet::SetTabWidth(int Value)
{
    if (Value == FTabWidth)
        return;
    const int old = FTabWidth;
    FTabWidth = Value;
    // On failure the old width is restored and its edges rebuilt before rethrowing, keeping width
    // and pictures consistent.
    try {
        RebuildEdges();
    } catch (...) {
        FTabWidth = old;
        RebuildEdges();
        throw;
    }
    update();
}

} // namespace vexa
