/*
 * Checks the conversion between stored colour values and QColor, where the low byte holds red and
 * the high byte blue. It also checks the text forms of numbers on scale labels and in the
 * statistics.
 */
#include "reports/ColorRef.h"
#include "tool/graph/GraphNumberText.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(GraphColors, StoredColoursAreBlueGreenRed)
{
    EXPECT_EQ(ColorRefToQColor(0x0000FF), QColor(255, 0, 0));   // red
    EXPECT_EQ(ColorRefToQColor(0xFF0000), QColor(0, 0, 255));   // blue
    EXPECT_EQ(ColorRefToQColor(0x808000), QColor(0, 128, 128)); // teal
    EXPECT_EQ(QColorToColorRef(QColor(0, 128, 128)), 0x808000);
}

TEST(GraphNumberText, ScaleLabelsAndStatistics)
{
    EXPECT_EQ(ScaleValueText(2.5), "2.5");
    EXPECT_EQ(ScaleValueText(-3), "-3.0");
    EXPECT_EQ(ScaleValueText(166.666), "167");
    EXPECT_EQ(ScaleValueText(-1000), "-1000");
    // 99.96 still gets one decimal even though it rounds to 100.
    EXPECT_EQ(ScaleValueText(99.96), "100.0");
    EXPECT_EQ(StatisticsValueText(1.234), "1.23");
    EXPECT_EQ(StatisticsValueText(1234.4), "1234");
    EXPECT_EQ(StatisticsValueText(99.994), "99.99");
}
