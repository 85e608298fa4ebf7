/*
 * Decides what a press, release or hover at an x in a channel cell means, from the layout's zones
 * and the cell's declared and value-shown flags.
 */
#include "tool/controls/ChannelCellMouse.h"

#include <cstdlib>

namespace vexa {

namespace {

// A declared cell answers within this bound: always with a value box, without
// one only up to the end of its status square.
bool WithinDeclaredCell(const TChannelCellLayout& layout, bool showValue, int x)
{
    if (showValue)
        return true;
    // Without a value box and with the default widths, the right side accepts x below 183, the end
    // of the status square; the left side accepts x from 49, its start.
    if (layout.Side == taRightJustify)
        return x < layout.NameWidth + 53;
    return x >= layout.ValueWidth - 1;
}

bool InEmptyCellIndexBox(const TChannelCellLayout& layout, int x)
{
    if (layout.Side == taRightJustify)
        return x < CellIndexBoxWidth;
    return x >= layout.Width() - CellIndexBoxWidth;
}

} // namespace

TCellMouseDown CellMouseDown(const TChannelCellLayout& layout, bool declared, bool showValue, int x)
{
    if (!declared) {
        const bool inIndex = InEmptyCellIndexBox(layout, x);
        // An empty cell takes the focus and reports a name press only in its index box.
        return {inIndex, inIndex};
    }
    TCellMouseDown result;
    result.TakeFocus = WithinDeclaredCell(layout, showValue, x);
    // This is separate from the focus bound: on the right side the press counts up to the name
    // box's last pixel, and on the left side from its first.
    if (layout.Side == taRightJustify)
        result.NameMouseDown = x < layout.NameWidth + 39;
    else
        result.NameMouseDown = x > layout.Width() - layout.NameWidth - 40;
    return result;
}

TCellClick CellMouseUp(const TChannelCellLayout& layout, bool declared, bool showValue, bool leftButton, int x)
{
    if (!declared)
        return InEmptyCellIndexBox(layout, x) ? TCellClick::Name : TCellClick::None;
    if (!leftButton || !WithinDeclaredCell(layout, showValue, x))
        return TCellClick::None;
    return layout.ZoneAt(x) == TCellZone::Value ? TCellClick::Value : TCellClick::Name;
}

TCellHint CellHintAt(const TChannelCellLayout& layout, bool declared, bool showValue, int x)
{
    switch (layout.ZoneAt(x)) {
    case TCellZone::Index:
        return TCellHint::Index;
    case TCellZone::Name:
        return declared ? TCellHint::Name : TCellHint::None;
    case TCellZone::Value:
        return declared && showValue ? TCellHint::Value : TCellHint::None;
    }
    return TCellHint::None;
}

bool DragThresholdReached(int dx, int dy, int threshold)
{
    // Either axis alone is enough: dx 5 and dy 0 with threshold 5 start a drag.
    return std::abs(dx) >= threshold || std::abs(dy) >= threshold;
}

} // namespace vexa
