#include "tool/graph/GraphScrolling.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(GraphScrolling, TimeBarMovesInWholeSamples)
{
    // Window samples 80 .. 160 (w 80, step 10) of a log ending at sample 1000.
    const TTimeWindow window{4000, 8000};
    const struct {
        TScrollCode code;
        int position;
        TTimeWindow result;
    } cases[] = {
        {TScrollCode::LineUp, 0, {3500, 7500}},   {TScrollCode::LineDown, 0, {4500, 8500}},
        {TScrollCode::PageUp, 0, {0, 4000}},      {TScrollCode::PageDown, 0, {8000, 12000}},
        {TScrollCode::Track, 300, {15000, 19000}},
        // Beyond the end: the window keeps its length and ends at the last sample.
        {TScrollCode::Track, 990, {46000, 50000}},
    };
    for (const auto& c : cases) {
        const auto result = ScrollTimeWindow(window, 50, 1000, c.code, c.position);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.result) << static_cast<int>(c.code);
    }
    EXPECT_FALSE(ScrollTimeWindow(window, 50, 1000, TScrollCode::EndScroll, 0).has_value());
    EXPECT_FALSE(ScrollTimeWindow(window, 50, 1000, TScrollCode::Other, 0).has_value());
    // Near the start a line up stops at sample 0.
    EXPECT_EQ(*ScrollTimeWindow({150, 4150}, 50, 1000, TScrollCode::LineUp, 0), (TTimeWindow{0, 4000}));
}

TEST(GraphScrolling, ValueBarsMoveRanges)
{
    // Without Ctrl the curves move against the bar by 1/24 per line.
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::LineUp, false, 24, 50, 49), 1);
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::LineDown, false, 24, 50, 51), -1);
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::PageUp, false, 24, 50, 40), 24);
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::Track, false, 48, 50, 47), 3);
    // With Ctrl (and on the x bar) the range follows the bar by 1/10 per line.
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::LineUp, true, 20, 50, 49), -2);
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::PageDown, true, 20, 50, 60), 20);
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::Track, true, 100, 50, 53), 3);
    EXPECT_DOUBLE_EQ(ValueScrollShift(TScrollCode::EndScroll, true, 100, 50, 53), 0);
}
