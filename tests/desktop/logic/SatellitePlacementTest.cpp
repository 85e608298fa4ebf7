// The satellites' first places: beside or inside the main window, never over
// its menu bar and tool bar, on the screen.

#include "desktop/SatellitePlacement.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vexa;

namespace {

constexpr TSatelliteKind AllKinds[] = {TSatelliteKind::Navigator, TSatelliteKind::ChannelEditor,
                                       TSatelliteKind::Multimeter};

const char* KindName(TSatelliteKind kind)
{
    switch (kind) {
    case TSatelliteKind::Navigator: return "navigator";
    case TSatelliteKind::ChannelEditor: return "channel editor";
    case TSatelliteKind::Multimeter: return "multimeter";
    }
    return "?";
}

bool Inside(const TFrameRect& inner, const TFrameRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

struct TSizes {
    int width;
    int height;
};

TSizes SizeOf(TSatelliteKind kind)
{
    switch (kind) {
    case TSatelliteKind::Navigator: return {180, 300};
    case TSatelliteKind::ChannelEditor: return {430, 470};
    case TSatelliteKind::Multimeter: return {480, 200};
    }
    return {0, 0};
}

} // namespace

TEST(SatellitePlacement, Intersection)
{
    const TFrameRect a{0, 0, 10, 10};
    EXPECT_TRUE(FramesIntersect(a, {9, 9, 5, 5}));
    EXPECT_FALSE(FramesIntersect(a, {10, 0, 5, 5}));
    EXPECT_FALSE(FramesIntersect(a, {0, 10, 5, 5}));
    EXPECT_FALSE(FramesIntersect(a, {2, 2, 0, 5}));
    EXPECT_TRUE(FramesIntersect(a, {-5, -5, 30, 30}));
}

// A first start: the main window 700 wide at the screen's top right, its
// menus 70 pixels down (title, menu bar, tool bar).
TEST(SatellitePlacement, FirstStartOnScreensOfEverySize)
{
    const struct {
        const char* what;
        TFrameRect screen;
    } screens[] = {
        {"1600x1000", {0, 0, 1600, 1000}},
        {"1280x960", {0, 0, 1280, 960}},
        {"1024x768", {0, 0, 1024, 768}},
        {"800x600", {0, 0, 800, 600}},
        {"a panel at the top", {0, 30, 1280, 930}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.what);
        const int width = std::min(700, s.screen.width);
        const TSatelliteSurroundings around{
            {s.screen.Right() - width, s.screen.top, width, std::min(800, s.screen.height - 30)},
            s.screen.top + 70, s.screen, SizeOf(TSatelliteKind::Navigator).width};
        const TFrameRect menus = MainWindowMenusArea(around);
        EXPECT_EQ(menus, (TFrameRect{around.mainFrame.left, s.screen.top, width, 70}));
        for (TSatelliteKind kind : AllKinds) {
            SCOPED_TRACE(KindName(kind));
            const TSizes size = SizeOf(kind);
            const TFrameRect place = FirstSatellitePlace(kind, size.width, size.height, around);
            EXPECT_EQ(place.width, size.width);
            EXPECT_EQ(place.height, size.height);
            EXPECT_FALSE(FramesIntersect(place, menus));
            EXPECT_TRUE(Inside(place, s.screen));
        }
    }
}

TEST(SatellitePlacement, InsideTheMainWindowTheNavigatorIsLeftAndTheOthersToItsRight)
{
    const TSatelliteSurroundings around{{500, 100, 900, 800}, 170, {0, 0, 1600, 1000}, 180};
    const TFrameRect navigator = FirstSatellitePlace(TSatelliteKind::Navigator, 180, 300, around);
    const TFrameRect editor = FirstSatellitePlace(TSatelliteKind::ChannelEditor, 430, 470, around);
    const TFrameRect meter = FirstSatellitePlace(TSatelliteKind::Multimeter, 480, 200, around);
    // Below the tool bar, at the main window's left.
    EXPECT_EQ(navigator, (TFrameRect{504, 174, 180, 300}));
    // To the navigator's right, the editor at the top, the multimeter at the bottom.
    EXPECT_EQ(editor, (TFrameRect{688, 174, 430, 470}));
    EXPECT_EQ(meter, (TFrameRect{688, 696, 480, 200}));
    for (const TFrameRect& place : {navigator, editor, meter})
        EXPECT_TRUE(Inside(place, around.mainFrame));
    EXPECT_FALSE(FramesIntersect(navigator, editor));
    EXPECT_FALSE(FramesIntersect(navigator, meter));
    EXPECT_FALSE(FramesIntersect(editor, meter));
}

TEST(SatellitePlacement, WithoutRoomBesideTheNavigatorTheOthersGoBesideTheMainWindow)
{
    // A first start on a wide screen: the main window at the right edge, the
    // navigator as wide as the main window.
    const TSatelliteSurroundings around{{900, 0, 700, 800}, 70, {0, 0, 1600, 1000}, 700};
    EXPECT_EQ(FirstSatellitePlace(TSatelliteKind::Navigator, 700, 300, around), (TFrameRect{900, 74, 700, 300}));
    // Left of the main window, the editor level with its top, the multimeter with its bottom.
    EXPECT_EQ(FirstSatellitePlace(TSatelliteKind::ChannelEditor, 430, 470, around), (TFrameRect{466, 0, 430, 470}));
    EXPECT_EQ(FirstSatellitePlace(TSatelliteKind::Multimeter, 480, 200, around), (TFrameRect{416, 600, 480, 200}));
}

TEST(SatellitePlacement, WithoutRoomBelowTheMenusItGoesBesideOrAboveTheMainWindow)
{
    const TFrameRect screen{0, 0, 1600, 1000};
    const struct {
        const char* what;
        TFrameRect main;
        int menusBottom;
        TFrameRect expected;
    } cases[] = {
        // The main window low on the screen: its menus are near the bottom.
        {"room on the left", {900, 700, 700, 300}, 770, {466, 530, 430, 470}},
        {"room on the right", {0, 700, 700, 300}, 770, {704, 530, 430, 470}},
        // No room beside it: above the main window, across the screen.
        {"room above", {0, 700, 1600, 300}, 770, {188, 226, 430, 470}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TSatelliteSurroundings around{c.main, c.menusBottom, screen, 180};
        const TFrameRect place = FirstSatellitePlace(TSatelliteKind::ChannelEditor, 430, 470, around);
        EXPECT_EQ(place, c.expected);
        EXPECT_FALSE(FramesIntersect(place, MainWindowMenusArea(around)));
    }
}

// A window that fits nowhere whole is made smaller to fit the screen off the
// menus, but no smaller than it can be.
TEST(SatellitePlacement, WhereItFitsNowhereWholeItIsCutToTheScreenOffTheMenus)
{
    const struct {
        const char* what;
        TSatelliteKind kind;
        TFrameRect screen;
        TFrameRect main;
        int menusBottom;
        int navigatorWidth;
        TFrameSize size;
        TFrameSize least;
        TFrameRect expected;
    } cases[] = {
        // A navigator wider than the screen (a large font): as wide as the screen, below the menus.
        {"wider than the screen", TSatelliteKind::Navigator, {0, 0, 800, 800}, {100, 0, 704, 774}, 64, 818,
         {818, 304}, {72, 72}, {0, 68, 800, 304}},
        // An editor taller than the room below the menus on a small screen.
        {"taller than the room", TSatelliteKind::ChannelEditor, {0, 0, 800, 600}, {100, 0, 700, 570}, 64, 714,
         {564, 624}, {400, 400}, {236, 68, 564, 532}},
        // It cannot be made that small: whole at the screen's bottom, over
        // the menus rather than with its buttons past the screen's bottom.
        {"least taller than the room", TSatelliteKind::ChannelEditor, {0, 0, 800, 600}, {100, 0, 700, 570}, 64,
         714, {564, 624}, {511, 548}, {236, 52, 564, 548}},
        // Nor can it be made smaller than the screen: at the screen's top.
        {"least taller than the screen", TSatelliteKind::ChannelEditor, {0, 0, 800, 600}, {100, 0, 700, 570}, 64,
         714, {564, 624}, {511, 610}, {236, 0, 564, 610}},
        // The main window low on the screen: where neither band holds the
        // whole window, the one that holds its least size.
        {"cut below the menus", TSatelliteKind::ChannelEditor, {0, 0, 1600, 1000}, {0, 500, 1600, 500}, 570, 180,
         {430, 600}, {430, 300}, {188, 574, 430, 426}},
        {"cut above the main window", TSatelliteKind::ChannelEditor, {0, 0, 1600, 1000}, {0, 600, 1600, 400}, 670,
         180, {430, 700}, {430, 400}, {188, 0, 430, 596}},
        // A screen with a panel on the left: the window starts at the screen's left edge.
        {"panel on the left", TSatelliteKind::Navigator, {60, 0, 740, 800}, {96, 0, 704, 774}, 64, 818, {818, 304},
         {72, 72}, {60, 68, 740, 304}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TSatelliteSurroundings around{c.main, c.menusBottom, c.screen, c.navigatorWidth};
        const TFrameRect place = FirstSatellitePlace(c.kind, c.size.width, c.size.height, around, c.least);
        EXPECT_EQ(place, c.expected);
        // Off the menus wherever the screen has room for its least size below them.
        if (c.least.height <= c.screen.Bottom() - c.menusBottom - 4) {
            EXPECT_FALSE(FramesIntersect(place, MainWindowMenusArea(around)));
        }
    }
}
