/*
 * Checks the pixel geometry of a channel cell: an index box, a name box, a value box and a status
 * square side by side, each overlapping its neighbour by one column. On the right of the picture
 * they run left to right from the index box; on the left the same boxes are mirrored. The tests
 * check the box rectangles, text anchors, the zones a click falls in, and the text baseline inside
 * a cell's borders.
 */
#include "tool/controls/ChannelCellLayout.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The default widths are those CellNameWidth and CellValueWidth give at 96 ppi in the first test's
// table.
TChannelCellLayout Cell(TLeftRight side, int nameWidth = 130, int valueWidth = 50, int height = 18)
{
    return {nameWidth, valueWidth, height, side};
}

} // namespace

TEST(ChannelCellLayoutTest, SizesFollowTheScreenAndTheFont)
{
    struct Case { int ppi; int name; int value; int width; };
    const Case cases[] = {{96, 130, 50, 232}, {120, 162, 62, 276}, {144, 195, 75, 322}};
    for (const Case& k : cases) {
        const TChannelCellLayout cell{CellNameWidth(k.ppi), CellValueWidth(k.ppi), 18, taRightJustify};
        EXPECT_EQ(cell.NameWidth, k.name) << k.ppi;
        EXPECT_EQ(cell.ValueWidth, k.value) << k.ppi;
        // Every row has Width() = N + V + 52; at 96 ppi that is 130 + 50 + 52 = 232. The 52 is 40
        // for the index box plus 15 for the status square, minus the 3 shared border columns.
        EXPECT_EQ(cell.Width(), k.width) << k.ppi;
    }
    // CellHeight maps the font's size to the cell height; a negative size is valid input and gives
    // 16.
    EXPECT_EQ(CellHeight(-11), 16);
    EXPECT_EQ(CellHeight(12), 18);
    EXPECT_EQ(CellHeight(13), 19);
}

TEST(ChannelCellLayoutTest, RightOfThePictureTheIndexBoxComesFirst)
{
    const TChannelCellLayout cell = Cell(taRightJustify);
    // Traced from the left: index 0–40, name 39–169 (N = 130), value 168–218 (V = 50), status
    // square 217–232.
    EXPECT_EQ(cell.IndexBox(), (TCellRect{0, 0, 40, 18}));
    EXPECT_EQ(cell.IndexTextCentre(), 19);
    EXPECT_EQ(cell.NameBox(), (TCellRect{39, 0, 169, 18}));
    EXPECT_EQ(cell.NameTextCentre(), 39 + 65);
    EXPECT_EQ(cell.ValueBox(), (TCellRect{168, 0, 218, 18}));
    EXPECT_EQ(cell.ValueTextRight(), 215);
    // The value text is right-aligned 3 columns inside the box's right edge and clipped 2 columns
    // in from each side and 1 row from top and bottom.
    EXPECT_EQ(cell.ValueTextClip(), (TCellRect{170, 1, 216, 17}));
    EXPECT_EQ(cell.StatusSquare(true), (TCellRect{217, 0, 232, 18}));
    // Without the value box, the status square takes the value box's place, from its left edge for
    // 15 columns.
    EXPECT_EQ(cell.StatusSquare(false), (TCellRect{168, 0, 183, 18}));
    EXPECT_EQ(cell.DragMark(), (TCellRect{40, 0, 169, 18}));
    // The value area runs one column past the cell width: 168 to 233.
    EXPECT_EQ(cell.ValueArea(), (TCellRect{168, 0, 233, 18}));
    // The status square of a shown value box ends at the cell's right edge.
    EXPECT_EQ(cell.StatusSquare(true).Right, cell.Width());
}

TEST(ChannelCellLayoutTest, LeftOfThePictureTheCellIsMirrored)
{
    const TChannelCellLayout cell = Cell(taLeftJustify);
    // a = W - N - 39 = 63, b = a + 1 - V = 14
    EXPECT_EQ(cell.IndexBox(), (TCellRect{192, 0, 232, 18}));
    EXPECT_EQ(cell.IndexTextCentre(), 211);
    EXPECT_EQ(cell.NameBox(), (TCellRect{63, 0, 193, 18}));
    EXPECT_EQ(cell.NameTextCentre(), 63 + 65);
    EXPECT_EQ(cell.ValueBox(), (TCellRect{14, 0, 64, 18}));
    EXPECT_EQ(cell.ValueTextRight(), 61);
    EXPECT_EQ(cell.ValueTextClip(), (TCellRect{16, 1, 62, 17}));
    // Mirrored, the status square sits at the far left, 0–15, and the index box ends at the cell's
    // right edge, 232.
    EXPECT_EQ(cell.StatusSquare(true), (TCellRect{0, 0, 15, 18}));
    EXPECT_EQ(cell.StatusSquare(false), (TCellRect{49, 0, 64, 18}));
    EXPECT_EQ(cell.DragMark(), (TCellRect{64, 0, 193, 18}));
    EXPECT_EQ(cell.ValueArea(), (TCellRect{0, 0, 64, 18}));
}

TEST(ChannelCellLayoutTest, BoxesShareTheirBorderLines)
{
    for (TLeftRight side : {taRightJustify, taLeftJustify}) {
        for (int ppi : {96, 120}) {
            const TChannelCellLayout cell{CellNameWidth(ppi), CellValueWidth(ppi), 20, side};
            const TCellRect index = cell.IndexBox();
            const TCellRect name = cell.NameBox();
            const TCellRect value = cell.ValueBox();
            const TCellRect status = cell.StatusSquare(true);
            if (side == taRightJustify) {
                // Each box starts on the last column of the box before it, so neighbours draw one
                // shared border line.
                EXPECT_EQ(name.Left, index.Right - 1);
                EXPECT_EQ(value.Left, name.Right - 1);
                EXPECT_EQ(status.Left, value.Right - 1);
                EXPECT_EQ(status.Right, cell.Width());
            } else {
                EXPECT_EQ(index.Left, name.Right - 1);
                EXPECT_EQ(name.Left, value.Right - 1);
                EXPECT_EQ(value.Left, status.Right - 1);
                EXPECT_EQ(status.Left, 0);
                EXPECT_EQ(index.Right, cell.Width());
            }
            // CellStatusSquareWidth is fixed: it stays the same at both screen resolutions and on
            // both sides.
            EXPECT_EQ(status.Width(), CellStatusSquareWidth);
        }
    }
}

TEST(ChannelCellLayoutTest, ZonesSplitTheCellAtTheBoxBorders)
{
    // On both sides the shared border column goes to the box nearer the index box. On the right,
    // column 39 is Index and 168 is Name. On the left, 63 is Name and 192 is Index. The status
    // square counts as Value.
    struct Case { TLeftRight side; int x; TCellZone zone; };
    // N = 130, V = 50, W = 232.
    const Case cases[] = {
        {taRightJustify, 0, TCellZone::Index},
        {taRightJustify, 39, TCellZone::Index},
        {taRightJustify, 40, TCellZone::Name},
        {taRightJustify, 168, TCellZone::Name},
        {taRightJustify, 169, TCellZone::Value},
        {taRightJustify, 231, TCellZone::Value},
        {taLeftJustify, 0, TCellZone::Value},
        {taLeftJustify, 62, TCellZone::Value},
        {taLeftJustify, 63, TCellZone::Name},
        {taLeftJustify, 191, TCellZone::Name},
        {taLeftJustify, 192, TCellZone::Index},
        {taLeftJustify, 231, TCellZone::Index},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Cell(k.side).ZoneAt(k.x), k.zone) << k.side << " x=" << k.x;
}

TEST(ChannelCellLayoutTest, TextBaselineKeepsAccentsAndDescendersInsideTheBorders)
{
    // The expected numbers fit the text being centred between the top and bottom border rows. For
    // example, height 24 gives 22 inner rows; 13 + 3 = 16 rows of text leave 6, so the top is at 1
    // + 3 = 4 and the baseline at 4 + 13 = 17.
    const struct {
        int height, ascent, descent, baseline;
    } cases[] = {
        // Sans at 12 pixels: the ring of an "\u00C5" stands 13 pixels above the
        // base line, 2 more than the font's ascent; the text fills the inside.
        {18, 13, 3, 14},
        // Room to spare: the text is centred between the border lines.
        {18, 11, 3, 13},
        {24, 13, 3, 17},
        // Too tall: the top wins, descenders are cut.
        {16, 13, 3, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellTextBaseline(c.height, c.ascent, c.descent), c.baseline) << c.height << " " << c.ascent;
        // The text's top must never reach the top border row, even when the text is too tall for
        // the cell.
        EXPECT_GE(CellTextBaseline(c.height, c.ascent, c.descent) - c.ascent, 1);
    }
}
