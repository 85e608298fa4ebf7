/*
 * Computes where each part of a channel cell lies, and which zone an x falls in, from the name
 * width, value width, height and side. A right-justified cell is laid out from x 0; a
 * left-justified one is laid out from its right end at Width(). Neighbouring boxes overlap by one
 * pixel so they share a border line.
 */
#include "tool/controls/ChannelCellLayout.h"

#include <algorithm>
#include <cstdlib>

namespace vexa {

int CellNameWidth(int pixelsPerInch)
{
    // Integer scaling from 96 dpi: 144 dpi gives 130 * 144 / 96 = 195.
    return 130 * pixelsPerInch / 96;
}

int CellValueWidth(int pixelsPerInch)
{
    return 50 * pixelsPerInch / 96;
}

int CellHeight(int fontHeight)
{
    // A font height of 12 gives 18; 13 gives 19, truncated.
    return std::abs(fontHeight) * 3 / 2;
}

int CellTextBaseline(int height, int ascent, int descent)
{
    // Height 18, ascent 11, descent 3: room 16, spare 2, baseline 1 + 1 + 11 = 13; a negative
    // spare is clamped to zero.
    const int room = height - 2;
    return 1 + std::max(0, (room - ascent - descent) / 2) + ascent;
}

TCellRect TChannelCellLayout::IndexBox() const
{
    if (Side == taRightJustify)
        return {0, 0, CellIndexBoxWidth, Height};
    return {Width() - CellIndexBoxWidth, 0, Width(), Height};
}

int TChannelCellLayout::IndexTextCentre() const
{
    return Side == taRightJustify ? 19 : Width() - 21;
}

TCellRect TChannelCellLayout::NameBox() const
{
    // The name box shares its border line with the index box.
    const int left = Side == taRightJustify ? CellIndexBoxWidth - 1 : Width() - NameWidth - 39;
    return {left, 0, left + NameWidth, Height};
}

int TChannelCellLayout::NameTextCentre() const
{
    return NameBox().Left + NameWidth / 2;
}

TCellRect TChannelCellLayout::ValueBox() const
{
    const int left = Side == taRightJustify ? NameWidth + 38 : NameBox().Left + 1 - ValueWidth;
    return {left, 0, left + ValueWidth, Height};
}

int TChannelCellLayout::ValueTextRight() const
{
    const TCellRect box = ValueBox();
    return box.Right - 3;
}

TCellRect TChannelCellLayout::ValueTextClip() const
{
    const TCellRect box = ValueBox();
    const int left = Side == taRightJustify ? NameWidth + 40 : box.Left + 2;
    return {left, 1, box.Right - 2, Height - 1};
}

TCellRect TChannelCellLayout::StatusSquare(bool valueShown) const
{
    if (Side == taRightJustify) {
        // With the default widths on the right side, the square runs from 217 to 232 with the
        // value shown and from 168 to 183 without.
        const int s = valueShown ? ValueBox().Right - 1 : NameWidth + 38;
        return {s, 0, s + CellStatusSquareWidth, Height};
    }
    const int s = valueShown ? ValueBox().Left : NameBox().Left;
    return {s - 14, 0, s + 1, Height};
}

TCellRect TChannelCellLayout::DragMark() const
{
    const TCellRect name = NameBox();
    return {name.Left + 1, 0, name.Right, Height};
}

TCellRect TChannelCellLayout::ValueArea() const
{
    if (Side == taRightJustify)
        return {NameWidth + 38, 0, NameWidth + 38 + ValueWidth + 15, Height};
    return {0, 0, ValueWidth + 14, Height};
}

TCellZone TChannelCellLayout::ZoneAt(int x) const
{
    if (Side == taRightJustify) {
        if (x < CellIndexBoxWidth)
            return TCellZone::Index;
        return x <= NameWidth + 38 ? TCellZone::Name : TCellZone::Value;
    }
    // With the default widths on the left side, the value zone is below 63, the name zone is below
    // 192 and the index zone starts at 192.
    if (x < ValueWidth + 13)
        return TCellZone::Value;
    return x < ValueWidth + NameWidth + 12 ? TCellZone::Name : TCellZone::Index;
}

} // namespace vexa
