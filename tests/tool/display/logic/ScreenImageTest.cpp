// The display's picture on the PC: every display pixel a block two wide and
// three high, black on white; on the dialog the white turns the display's
// light green.

#include "tool/display/DisplayUnitLayout.h"
#include "tool/display/ScreenImage.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(ScreenImageTest, DarkPixelBecomesABlackBlockTwoByThree)
{
    TDisplayPicture picture;
    picture.SetDark(5, 8, true);
    picture.SetDark(201, 31, true);
    const QImage image = ScreenImage(picture);
    ASSERT_EQ(image.size(), QSize(404, 96));
    for (int x = 10; x <= 11; ++x)
        for (int y = 24; y <= 26; ++y)
            EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{9, 24}, {12, 24}, {10, 23}, {10, 27}})
        EXPECT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    EXPECT_EQ(image.pixel(403, 95), qRgb(0, 0, 0));

    const QImage shown = OnDisplayColour(image);
    EXPECT_EQ(shown.pixel(10, 24), qRgb(0, 0, 0));
    // Red 0xB2, green 0xE1, blue 0xC3.
    EXPECT_EQ(shown.pixel(9, 24), qRgb(0xB2, 0xE1, 0xC3));
}

TEST(ScreenImageTest, KeyAreasLieOnTheUnitWithoutOverlapping)
{
    const QRect unit(0, 0, DisplayUnitWidth, DisplayUnitHeight);
    EXPECT_EQ(DisplayWindow().size(), QSize(404, 96));
    // The display area of the form (the unit's picture sits at 10, 10).
    EXPECT_EQ(DisplayWindow().translated(10, 10).topLeft(), QPoint(74, 110));
    const auto& areas = DisplayKeyAreas();
    for (size_t i = 0; i < areas.size(); ++i) {
        EXPECT_TRUE(unit.contains(areas[i].Area)) << areas[i].Name;
        EXPECT_EQ(areas[i].OnScreen, DisplayWindow().contains(areas[i].Area)) << areas[i].Name;
        for (size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE(areas[i].Area.intersects(areas[j].Area)) << areas[i].Name << " " << areas[j].Name;
    }
}
