/*
 * Tests how cursor drags are clamped. Cursor 1 stays at least one pixel left of cursor 2 and is
 * not moved further below column 0. Cursor 2 stays right of cursor 1 and ends at most at width W.
 * A cursor outside the time window is shown at column -1 or W with a direction caption.
 */
#include "tool/graph/GraphCursorMoves.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(GraphCursorMoves, LeftCursorStaysLeftOfTheRightOne)
{
    EXPECT_EQ(ClampLeftCursorDelta(100, 300, 50), 50);
    // 100 + 500 would pass cursor 2 at 300, so the delta shrinks to 199, leaving cursor 1 at 299.
    EXPECT_EQ(ClampLeftCursorDelta(100, 300, 500), 199); // stops one pixel left of cursor 2
    EXPECT_EQ(ClampLeftCursorDelta(100, 300, -150), -100);
    // A cursor already at -1 gets delta 0, not +1, so a leftward drag does not pull it back into
    // view.
    EXPECT_EQ(ClampLeftCursorDelta(-1, 300, -5), 0); // before the window it does not go further
    EXPECT_EQ(ClampLeftCursorDelta(299, 300, 3), 0);
}

TEST(GraphCursorMoves, RightCursorStaysRightOfTheLeftOneAndInTheGraph)
{
    EXPECT_EQ(ClampRightCursorDelta(100, 300, 800, 600), 500); // stops at W
    // 300 - 250 = 50 would cross cursor 1 at 100, so -199 leaves cursor 2 at 101.
    EXPECT_EQ(ClampRightCursorDelta(100, 300, 800, -250), -199);
    EXPECT_EQ(ClampRightCursorDelta(100, 800, 800, 5), 0);
    EXPECT_EQ(ClampRightCursorDelta(100, 300, 800, -20), -20);
}

TEST(GraphCursorMoves, ShiftMovesBothByTheFirstClampedDelta)
{
    // Dragging cursor 2 right by 100 with 30 pixels left to W: both move 30.
    int x1 = 200, x2 = 770;
    // The right clamp runs first, and its result is clamped again for cursor 1, so both cursors
    // move by the same amount: 100 shrinks to 30, and 200 + 30 = 230 needs no further cut.
    int delta = ClampRightCursorDelta(x1, x2, 800, 100);
    x2 += delta;
    delta = ClampLeftCursorDelta(x1, x2, delta);
    x1 += delta;
    EXPECT_EQ(x1, 230);
    EXPECT_EQ(x2, 800);
}

TEST(GraphCursorMoves, CursorsOutsideTheWindowShowWhereTheyAre)
{
    const TGraphViewport view(10000, 20000, 500, 100);
    const TCursorPlace before = PlaceCursor(view, 9999);
    EXPECT_EQ(before.Column, -1);
    EXPECT_STREQ(before.Caption, "<");
    const TCursorPlace after = PlaceCursor(view, 20001);
    EXPECT_EQ(after.Column, 500);
    EXPECT_STREQ(after.Caption, ">");
    const TCursorPlace inside = PlaceCursor(view, 15000);
    // (15000 - 10000) * 500 / 10000 = 250.
    EXPECT_EQ(inside.Column, 250);
    EXPECT_STREQ(inside.Caption, "");
}
