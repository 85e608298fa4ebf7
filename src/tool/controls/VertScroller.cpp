/*
 * Gives the vertical set's scroller up as decrement and down as increment.
 */
#include "tool/controls/VertScroller.h"

namespace vexa {

TVertScroller::TVertScroller(QWidget* parent)
    : TTabScroller(QStringLiteral("SBUP"), QStringLiteral("SBDOWN"), parent)
{
}

} // namespace vexa
