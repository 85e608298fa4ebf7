/*
 * Checks two helpers. WithTrailingSeparator turns an empty or "." folder into "./" and adds a
 * slash only when one is missing. StatusPanelWidthsFor splits what the window width leaves after
 * 119 pixels between two panels, rounding to the nearest pixel.
 */
#include "tool/MainWindowSettings.h"
#include "tool/StatusPanels.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

TEST(WithTrailingSeparatorTest, EndsEveryFolderWithASlash)
{
    EXPECT_EQ(WithTrailingSeparator(""), "./");
    EXPECT_EQ(WithTrailingSeparator("."), "./");
    EXPECT_EQ(WithTrailingSeparator("/home/ann"), "/home/ann/");
    EXPECT_EQ(WithTrailingSeparator("/home/ann/"), "/home/ann/");
}

TEST(StatusPanelWidthsTest, FollowTheWindowWidth)
{
    EXPECT_EQ(StatusPanelWidthsFor(600), (TStatusPanelWidths{96, 192}));
    EXPECT_EQ(StatusPanelWidthsFor(601), (TStatusPanelWidths{97, 192}));
    // From 600 up, the second panel stays at 192 and the first takes each extra pixel: 601 gives
    // 97, 800 gives 296.
    EXPECT_EQ(StatusPanelWidthsFor(800), (TStatusPanelWidths{296, 192}));
    // 450 - 119 = 331: 66.2 -> 66, 132.4 -> 132.
    EXPECT_EQ(StatusPanelWidthsFor(450), (TStatusPanelWidths{66, 132}));
    // 129 - 119 = 10: 2 and 4; 121 - 119 = 2: 0.4 -> 0, 0.8 -> 1.
    EXPECT_EQ(StatusPanelWidthsFor(129), (TStatusPanelWidths{2, 4}));
    EXPECT_EQ(StatusPanelWidthsFor(121), (TStatusPanelWidths{0, 1}));
}

} // namespace
