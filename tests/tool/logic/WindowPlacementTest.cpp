#include "tool/WindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace vexa;

namespace {

struct DefaultCase {
    TScreenSize screen;
    TWindowPlacement expected;
};

void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << c.screen.width << "x" << c.screen.height;
}

class DefaultPlacementTest : public testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultPlacementTest, FirstStartOpensAtTheTopRight)
{
    EXPECT_EQ(DefaultWindowPlacement(GetParam().screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, DefaultPlacementTest,
                         testing::Values(
                             // state, top, left, height, width
                             DefaultCase{{1920, 1080}, {wsNormal, 0, 1220, 800, 700}},
                             DefaultCase{{1024, 768}, {wsNormal, 0, 324, 738, 700}},
                             DefaultCase{{640, 480}, {wsNormal, 0, 0, 450, 640}},
                             DefaultCase{{700, 830}, {wsNormal, 0, 0, 800, 700}}));

struct DesktopCase {
    TWindowPlacement saved;
    TScreenSize desktop;
    int expectedTop;
    int expectedLeft;
};

void PrintTo(const DesktopCase& c, std::ostream* os)
{
    *os << "top " << c.saved.top << " left " << c.saved.left << " size " << c.saved.width << "x" << c.saved.height;
}

class KeepOnDesktopTest : public testing::TestWithParam<DesktopCase> {};

TEST_P(KeepOnDesktopTest, BringsLostWindowsBack)
{
    const DesktopCase& c = GetParam();
    const TWindowPlacement kept = KeepOnDesktop(c.saved, c.desktop);
    EXPECT_EQ(kept.top, c.expectedTop);
    EXPECT_EQ(kept.left, c.expectedLeft);
    EXPECT_EQ(kept.width, c.saved.width);
    EXPECT_EQ(kept.height, c.saved.height);
    EXPECT_EQ(kept.windowState, c.saved.windowState);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, KeepOnDesktopTest,
    testing::Values(
        // A window saved on a taller screen that is gone.
        DesktopCase{{wsNormal, 5000, 100, 600, 700}, {1280, 1024}, 0, 100},
        // Entirely left of the desktop: back to 0.
        DesktopCase{{wsNormal, 10, -800, 600, 700}, {1280, 1024}, 10, 0},
        // Partly left of the desktop: some of it still shows, it stays.
        DesktopCase{{wsNormal, 10, -600, 600, 700}, {1280, 1024}, 10, -600},
        // Exactly on the edges stays.
        DesktopCase{{wsMaximized, 1024, 1280, 600, 700}, {1280, 1024}, 1024, 1280},
        DesktopCase{{wsNormal, -600, -700, 600, 700}, {1280, 1024}, -600, -700},
        // One pixel beyond them does not.
        DesktopCase{{wsNormal, 1025, 1281, 600, 700}, {1280, 1024}, 0, 0},
        DesktopCase{{wsNormal, -601, -701, 600, 700}, {1280, 1024}, 0, 0}));

TEST(SplashTopLeftTest, CentredOverTheSavedWindow)
{
    const TWindowPlacement saved{wsNormal, 100, 300, 800, 700};
    EXPECT_EQ(SplashTopLeft(saved, {1920, 1080}, {600, 350}), (TScreenPoint{350, 325}));
}

TEST(SplashTopLeftTest, StaysOnTheDesktop)
{
    // Near the top left: not above or left of 0.
    EXPECT_EQ(SplashTopLeft({wsNormal, -500, -500, 300, 300}, {1920, 1080}, {600, 350}), (TScreenPoint{0, 0}));
    // Near the bottom right: not beyond the desktop's edge.
    EXPECT_EQ(SplashTopLeft({wsNormal, 1000, 1800, 600, 700}, {1920, 1080}, {600, 350}),
              (TScreenPoint{1320, 730}));
    // Odd sizes: halves are cut toward zero (101 / 2 = 50, 351 / 2 = 175).
    EXPECT_EQ(SplashTopLeft({wsNormal, 0, 0, 401, 701}, {1920, 1080}, {601, 351}), (TScreenPoint{50, 25}));
}

} // namespace
