// The navigator's layout: one label centred, columns centred on it, a tall
// column starting 20 pixels from the top, the left margin of 35 pixels, the
// scroll range past the right column, and the seven travel frames.

#include "editors/NavigatorLayout.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(NavigatorLayout, LabelHeightFromTheFont)
{
    EXPECT_EQ(NavigatorLabelHeight(13), 19);
    EXPECT_EQ(NavigatorLabelHeight(-13), 19);
    EXPECT_EQ(NavigatorLabelHeight(14), 21);
}

TEST(NavigatorLayout, OneLabelIsCentred)
{
    const TNavigatorLayout layout = LayoutNavigator(800, 300, 20, 0, 0);
    EXPECT_EQ(layout.Centre, (TNavRect{300, 140, 200, 20}));
    EXPECT_TRUE(layout.Inputs.empty());
    EXPECT_TRUE(layout.Users.empty());
    EXPECT_EQ(layout.ScrollPanel, (TNavRect{500 + 160 + 75, 140, 5, 15}));
}

TEST(NavigatorLayout, ColumnsAreCentredOnTheCentreLabel)
{
    const TNavigatorLayout layout = LayoutNavigator(800, 300, 20, 3, 2);
    ASSERT_EQ(layout.Inputs.size(), 3u);
    ASSERT_EQ(layout.Users.size(), 2u);
    // Three labels: 3 x 20 + 2 x 10 = 80 high around the centre's middle (150).
    EXPECT_EQ(layout.Inputs[0], (TNavRect{300 - 160 - 40, 150 - 40, 160, 20}));
    EXPECT_EQ(layout.Inputs[2].Top, 110 + 60);
    EXPECT_EQ(layout.Users[0], (TNavRect{500 + 40, 150 - 25, 160, 20}));
    EXPECT_EQ(layout.Users[1].Top, 125 + 30);
}

TEST(NavigatorLayout, ATallColumnStartsAtTwentyAndScrolls)
{
    // Twenty labels: 20 x 20 + 19 x 10 = 590 pixels, more than the client height.
    const TNavigatorLayout layout = LayoutNavigator(600, 300, 20, 20, 1);
    EXPECT_EQ(layout.Centre.Top, 590 / 2 - 10 + 20);
    EXPECT_EQ(layout.Inputs.front().Top, 20);
    EXPECT_EQ(layout.Inputs.back().Bottom(), 20 + 590);
    EXPECT_EQ(NavigatorScrollPosition(layout.Inputs.back().Bottom(), 300, 20), (610 - 300 + 10) / 2);
    EXPECT_EQ(NavigatorScrollPosition(250, 300, 20), 0);
}

TEST(NavigatorLayout, LeftColumnKeepsItsMargin)
{
    const TNavigatorLayout layout = LayoutNavigator(300, 300, 20, 1, 1);
    EXPECT_EQ(layout.Centre.Left, 160 + 75);
    EXPECT_EQ(layout.Inputs[0].Left, 35);
    EXPECT_EQ(layout.ScrollPanel.Left, 235 + 200 + 160 + 75);
}

TEST(NavigatorLayout, SevenFramesTowardsTheCentre)
{
    const TNavRect label{40, 100, 160, 20};
    const TNavRect centre{240, 20, 200, 20};
    const auto frames = TravelFrames(label, centre);
    EXPECT_EQ(frames[0], (TNavRect{65, 90, 165, 20}));
    EXPECT_EQ(frames[6], (TNavRect{40 + 7 * 25, 100 - 7 * 10, 160 + 7 * 5, 20}));
    // Divisions round toward zero: a step of -9 / 8 is -1.
    EXPECT_EQ(TravelFrames({10, 9, 8, 1}, {10, 0, 8, 1})[0].Top, 8);
}

// Without a stored width the navigator opens at 600 pixels, wider where the
// program's font makes the labels need it: both columns and the centre label
// with their margins, plus the frame.
TEST(NavigatorDefaultWidth, ShowsTheUsersColumnWithAnyFont)
{
    struct Case {
        int h, extra, width;
    };
    // 2 x 35 + 2 x 8h + 2 x 40 + 10h = 150 + 26h.
    const Case cases[] = {{15, 20, 600}, {17, 20, 612}, {25, 18, 818}};
    for (const Case& c : cases)
        EXPECT_EQ(NavigatorDefaultWidth(c.h, c.extra), c.width) << c.h;
    for (int h = 10; h < 40; ++h) {
        const int width = NavigatorDefaultWidth(h, 20);
        const TNavigatorLayout layout = LayoutNavigator(width - 20, 300, h, 1, 1);
        EXPECT_GE(layout.Inputs[0].Left, NavLeftMargin) << h;
        EXPECT_LE(layout.Users[0].Right() + NavLeftMargin, width - 20) << h;
    }
}
