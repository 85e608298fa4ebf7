/*
 * Supplies the horizontal specifics to the shared tab strip: the base side from TabPosition, the
 * 3-D look from Ctl3D, and the depth from the font or TabHeight. Each of these setters rebuilds
 * the edge pictures.
 */
#include "tool/controls/HorzTabSet.h"

#include "tool/controls/HorzScroller.h"

#include <QFontMetrics>

namespace vexa {

THorzTabSet::THorzTabSet(QWidget* parent) : THVTabSet(new THorzScroller, parent)
{
    // Its own font, not the parent's.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(185, 21);
    RebuildEdges();
    RebuildBackground();
}

void THorzTabSet::KeepSelectedVisible()
{
    KeepSelectedVisibleAlongStrip();
}

TTabStripSide THorzTabSet::Side() const
{
    // tpTop tabs stand on a bottom base line, while tpBottom tabs hang from a top one.
    return FTabPosition == tpBottom ? TTabStripSide::BaseTop : TTabStripSide::BaseBottom;
}

int THorzTabSet::StandardDepth() const
{
    return QFontMetrics(font()).size(0, QStringLiteral("T")).height() + 4;
}

void THorzTabSet::SetTabHeight(int Value)
{
    if (Value == FTabHeight)
        return;
    const int old = FTabHeight;
    FTabHeight = Value;
    // On a failed rebuild, the old height and its pieces are restored before rethrowing.
    try {
        RebuildEdges();
    } catch (...) {
        FTabHeight = old;
        RebuildEdges();
        throw;
    }
    update();
}

void THorzTabSet::SetTabPosition(TTabPosition Value)
{
    if (Value == FTabPosition)
        return;
    FTabPosition = Value;
    RebuildEdges();
    update();
}

void THorzTabSet::SetCtl3D(bool Value)
{
    if (Value == FCtl3D)
        return;
    FCtl3D = Value;
    RebuildEdges();
    update();
}

} // namespace vexa
