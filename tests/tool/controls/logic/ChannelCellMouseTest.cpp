/*
 * Checks the hit-testing rules of a channel cell: which press gives focus and reports a name
 * press, which release counts as a name or value click, which hint belongs under the mouse, and
 * when a held mouse has moved far enough to start a drag. Every case uses the same layout from
 * Cell; only the side changes. The left-side cases mirror the right-side ones by x' = 231 - x, so
 * 168 becomes 63, 169 becomes 62 and 183 becomes 48.
 */
#include "tool/controls/ChannelCellMouse.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// N = 130, V = 50, W = 232.
TChannelCellLayout Cell(TLeftRight side)
{
    // Brace order follows TChannelCellLayout's fields; the 232-pixel width is 130 + 50 plus 52
    // fixed pixels, the same sum ChannelControlTest checks on a real cell.
    return {130, 50, 18, side};
}

} // namespace

TEST(ChannelCellMouseTest, PressOnADeclaredCell)
{
    // focus and nameDown are the two fields of the expected TCellMouseDown. Without a value box, x
    // 0..168 is the name area, and 169..182 is the status square, which gives focus but reports no
    // name press.
    struct Case { TLeftRight side; bool showValue; int x; bool focus; bool nameDown; };
    const Case cases[] = {
        {taRightJustify, false, 0, true, true},
        {taRightJustify, false, 168, true, true},
        {taRightJustify, false, 169, true, false},
        {taRightJustify, false, 182, true, false},  // last pixel of the status square
        {taRightJustify, false, 183, false, false}, // beyond it
        {taRightJustify, true, 231, true, false},
        {taLeftJustify, false, 231, true, true},
        {taLeftJustify, false, 63, true, true},
        {taLeftJustify, false, 62, true, false},
        {taLeftJustify, false, 49, true, false},
        {taLeftJustify, false, 48, false, false},
        {taLeftJustify, true, 0, true, false},
    };
    for (const Case& k : cases) {
        const TCellMouseDown expected{k.focus, k.nameDown};
        EXPECT_EQ(CellMouseDown(Cell(k.side), true, k.showValue, k.x), expected) << k.side << " x=" << k.x;
    }
}

TEST(ChannelCellMouseTest, AnEmptyCellAnswersOnlyInItsIndexBox)
{
    // An empty cell gives focus and a name press only together, in its index box. That box ends at
    // 39 on the right side and begins at 192 (231 - 39) on the left.
    struct Case { TLeftRight side; int x; bool inIndex; };
    const Case cases[] = {
        {taRightJustify, 39, true}, {taRightJustify, 40, false}, {taRightJustify, 200, false},
        {taLeftJustify, 192, true}, {taLeftJustify, 191, false}, {taLeftJustify, 0, false},
    };
    for (const Case& k : cases) {
        for (bool showValue : {false, true}) {
            const TCellMouseDown expected{k.inIndex, k.inIndex};
            EXPECT_EQ(CellMouseDown(Cell(k.side), false, showValue, k.x), expected) << k.side << " x=" << k.x;
            // The release is sent with the left flag false, yet the index box still yields a Name
            // click, whatever showValue says; everywhere else it yields None.
            EXPECT_EQ(CellMouseUp(Cell(k.side), false, showValue, false, k.x),
                      k.inIndex ? TCellClick::Name : TCellClick::None) << "any button";
        }
    }
}

TEST(ChannelCellMouseTest, ReleaseOnADeclaredCell)
{
    // left says whether the left button was released; every row with it false expects None, even
    // inside the value box.
    struct Case { TLeftRight side; bool showValue; bool left; int x; TCellClick click; };
    const Case cases[] = {
        {taRightJustify, false, true, 10, TCellClick::Name},
        {taRightJustify, false, true, 168, TCellClick::Name},
        {taRightJustify, false, true, 169, TCellClick::Value},
        {taRightJustify, false, true, 182, TCellClick::Value},
        {taRightJustify, false, true, 183, TCellClick::None},
        {taRightJustify, true, true, 231, TCellClick::Value},
        {taRightJustify, true, false, 100, TCellClick::None},
        {taRightJustify, true, false, 200, TCellClick::None},
        {taLeftJustify, false, true, 200, TCellClick::Name},
        {taLeftJustify, false, true, 63, TCellClick::Name},
        {taLeftJustify, false, true, 62, TCellClick::Value},
        {taLeftJustify, false, true, 48, TCellClick::None},
        {taLeftJustify, true, true, 0, TCellClick::Value},
        {taLeftJustify, true, false, 0, TCellClick::None},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CellMouseUp(Cell(k.side), true, k.showValue, k.left, k.x), k.click) << k.side << " x=" << k.x;
}

TEST(ChannelCellMouseTest, HintsByZone)
{
    // Index answers for declared and empty cells alike, Name only for a declared cell, and Value
    // only when the value box is also shown.
    struct Case { TLeftRight side; bool declared; bool showValue; int x; TCellHint hint; };
    const Case cases[] = {
        {taRightJustify, true, true, 5, TCellHint::Index},
        {taRightJustify, true, true, 100, TCellHint::Name},
        {taRightJustify, true, true, 200, TCellHint::Value},
        {taRightJustify, true, false, 200, TCellHint::None},
        {taRightJustify, false, true, 5, TCellHint::Index},
        {taRightJustify, false, true, 100, TCellHint::None},
        {taRightJustify, false, true, 200, TCellHint::None},
        {taLeftJustify, true, true, 220, TCellHint::Index},
        {taLeftJustify, true, true, 100, TCellHint::Name},
        {taLeftJustify, true, true, 10, TCellHint::Value},
        {taLeftJustify, true, false, 10, TCellHint::None},
        {taLeftJustify, false, false, 100, TCellHint::None},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CellHintAt(Cell(k.side), k.declared, k.showValue, k.x), k.hint) << k.side << " x=" << k.x;
}

TEST(ChannelCellMouseTest, DragStartsOnceTheMouseMovedFarEnough)
{
    // The rows show each axis judged on its own: (4, 4) stays below the threshold while (5, 0) and
    // (0, -5) reach it, so a diagonal move is not summed into one distance.
    struct Case { int dx; int dy; bool starts; };
    const Case cases[] = {{0, 0, false}, {4, 4, false}, {-4, 3, false}, {5, 0, true}, {0, -5, true}, {-6, 1, true}};
    for (const Case& k : cases)
        EXPECT_EQ(DragThresholdReached(k.dx, k.dy, DefaultDragThreshold), k.starts) << k.dx << "," << k.dy;
    // A threshold of 0 is reached with no movement at all, so reaching it includes equality.
    EXPECT_TRUE(DragThresholdReached(0, 0, 0));
}
