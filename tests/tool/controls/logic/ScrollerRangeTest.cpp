/*
 * Checks TScrollerRange, a bounded position with a step size: its defaults, how Min and Max guard
 * each other, how SetPosition clamps and reports whether anything changed, how arrow steps move by
 * Change, and which half of the arrow area picks the direction.
 */
#include "tool/controls/ScrollerRange.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(ScrollerRangeTest, StartsAtZeroWithStepOne)
{
    const TScrollerRange range;
    EXPECT_EQ(range.Min(), 0);
    EXPECT_EQ(range.Max(), 0);
    EXPECT_EQ(range.Position(), 0);
    EXPECT_EQ(range.Change(), 1);
    EXPECT_FALSE(range.CanMove(TScrollDirection::Decrement));
    EXPECT_FALSE(range.CanMove(TScrollDirection::Increment));
}

TEST(ScrollerRangeTest, MinStaysBelowMaxAndMaxAboveMin)
{
    TScrollerRange range;
    // SetMin must stay strictly below Max and SetMax strictly above Min; a value that breaks this
    // is ignored, so later SetMax(4) with Min 4 leaves Max at 5.
    range.SetMin(1); // not below Max 0
    EXPECT_EQ(range.Min(), 0);
    range.SetMax(5);
    EXPECT_EQ(range.Max(), 5);
    range.SetMin(5);
    EXPECT_EQ(range.Min(), 0);
    range.SetMin(4);
    EXPECT_EQ(range.Min(), 4);
    range.SetMax(4);
    EXPECT_EQ(range.Max(), 5);
}

TEST(ScrollerRangeTest, PositionIsClampedAndReportsChanges)
{
    TScrollerRange range;
    range.SetMax(3);
    // Out-of-range values are clamped, 9 to 3 and -2 to 0, and the result says whether the stored
    // position changed, so a clamp onto the current position returns false.
    EXPECT_TRUE(range.SetPosition(9));
    EXPECT_EQ(range.Position(), 3);
    EXPECT_FALSE(range.SetPosition(3));
    EXPECT_TRUE(range.SetPosition(-2));
    EXPECT_EQ(range.Position(), 0);
    EXPECT_FALSE(range.SetPosition(-7));
}

TEST(ScrollerRangeTest, ArrowsStepByChangeWithinTheRange)
{
    TScrollerRange range;
    range.SetMax(5);
    range.SetChange(2);
    EXPECT_FALSE(range.CanMove(TScrollDirection::Decrement));
    EXPECT_TRUE(range.Step(TScrollDirection::Increment));
    EXPECT_TRUE(range.Step(TScrollDirection::Increment));
    EXPECT_EQ(range.Position(), 4);
    // From 4 a step of 2 would pass Max 5, so it stops at 5 and still counts as a move; a step
    // with direction None moves nothing and returns false.
    EXPECT_TRUE(range.Step(TScrollDirection::Increment));
    EXPECT_EQ(range.Position(), 5);
    EXPECT_FALSE(range.CanMove(TScrollDirection::Increment));
    EXPECT_FALSE(range.Step(TScrollDirection::Increment));
    EXPECT_TRUE(range.Step(TScrollDirection::Decrement));
    EXPECT_EQ(range.Position(), 3);
    EXPECT_FALSE(range.Step(TScrollDirection::None));
}

TEST(ScrollerRangeTest, LeftHalfDecrementsRightHalfIncrements)
{
    // x 0..11 is the decrementing half and 12 onward the incrementing one.
    EXPECT_EQ(ScrollDirectionAt(0), TScrollDirection::Decrement);
    EXPECT_EQ(ScrollDirectionAt(11), TScrollDirection::Decrement);
    EXPECT_EQ(ScrollDirectionAt(12), TScrollDirection::Increment);
    EXPECT_EQ(ScrollDirectionAt(22), TScrollDirection::Increment);
}

} // namespace
