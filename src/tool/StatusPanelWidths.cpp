/*
 * Widths of the two resizable panels: above 600 the application panel stays at 192; at exactly 600
 * the rest, 481, splits into 96.2 and 192.4, which round half-even to {96, 192}, so both branches
 * meet.
 */
#include "tool/StatusPanelWidths.h"

#include "model/Numbers.h"

namespace vexa {

TStatusPanelWidths StatusPanelWidthsFor(int windowWidth)
{
    if (windowWidth > 600)
        return {windowWidth - 504, 192};
    const int rest = windowWidth - 119;
    return {static_cast<int>(RoundHalfEven(rest * 0.2)), static_cast<int>(RoundHalfEven(rest * 0.4))};
}

} // namespace vexa
