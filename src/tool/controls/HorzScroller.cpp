/*
 * Builds the horizontal scroller, handing its base the SBLEFT and SBRIGHT names.
 */
#include "tool/controls/HorzScroller.h"

namespace vexa {

THorzScroller::THorzScroller(QWidget* parent)
    : TTabScroller(QStringLiteral("SBLEFT"), QStringLiteral("SBRIGHT"), parent)
{
}

} // namespace vexa
