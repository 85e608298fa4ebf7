// The coordinates of the printed graph: the plot rectangle, values held on the
// page, times outside the window, empty scales and windows, the pen width.

#include "reports/GraphPrintGeometry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vexa;

TEST(GraphPrintGeometryTest, PlotRectangleOfAPage)
{
    // M = 496: Left = round(744) = 744, Right = 4464, Width 3720, Height 2790.
    const auto frame = TGraphPlotFrame::ForPage(4960, 7016, 1000);
    EXPECT_EQ(frame.Left, 744);
    EXPECT_EQ(frame.Right, 4464);
    EXPECT_EQ(frame.Width, 3720);
    EXPECT_EQ(frame.Height, 2790);
    EXPECT_EQ(frame.Bottom, 3790);
    // M = 5: round(7.5) goes to the even 8.
    EXPECT_EQ(TGraphPlotFrame::ForPage(50, 80, 0).Left, 8);
    EXPECT_TRUE(frame.Inside(744, 1000));
    EXPECT_FALSE(frame.Inside(4464, 1000));
    EXPECT_FALSE(frame.Inside(744, 3790));
}

TEST(GraphPrintGeometryTest, Maps)
{
    const auto frame = TGraphPlotFrame::ForPage(4960, 7016, 1000);
    EXPECT_EQ(frame.PointX(0, 1000), 744);
    EXPECT_EQ(frame.PointX(500, 1000), 744 + 1860);
    EXPECT_EQ(*frame.YMap(10, 0, 10), 1000);
    EXPECT_EQ(*frame.YMap(0, 0, 10), 3790);
    EXPECT_EQ(*frame.YMap(5, 0, 10), 1000 + 1395);
    // Held within the page.
    EXPECT_EQ(*frame.YMap(1e9, 0, 10), 0);
    EXPECT_EQ(*frame.YMap(-1e9, 0, 10), 7016);
    // A value that is no number lands on the top edge.
    EXPECT_EQ(*frame.YMap(std::numeric_limits<double>::quiet_NaN(), 0, 10), 1000);
    EXPECT_EQ(*frame.XMap(5, 0, 10), 744 + 1860);
    EXPECT_EQ(*frame.XMap(1e9, 0, 10), 4960);
    EXPECT_EQ(frame.TimeX(10000, 0, 20000), 744 + 1860);
    EXPECT_EQ(frame.TimeX(0, 0, 20000), 744);
    EXPECT_EQ(frame.TimeX(20000, 0, 20000), 4464);
    EXPECT_EQ(frame.TimeX(-100, 0, 20000), 0);
    EXPECT_EQ(frame.TimeX(20100, 0, 20000), 0);
}

TEST(GraphPrintGeometryTest, EmptyScalesAndWindowsMapNothing)
{
    const auto frame = TGraphPlotFrame::ForPage(4960, 7016, 1000);
    EXPECT_FALSE(frame.YMap(3, 5, 5).has_value());
    EXPECT_FALSE(frame.XMap(3, 5, 5).has_value());
    EXPECT_EQ(frame.TimeX(0, 0, 0), 0);
}

TEST(GraphPrintGeometryTest, PenWidthFromThePaperWidth)
{
    // A4 at 600 dpi: 4960 units on 210 mm; a fifth of a millimetre is 4.7 units.
    EXPECT_EQ(PrintPenWidth(1, 4960, 210), 4);
    EXPECT_EQ(PrintPenWidth(4, 4960, 210), 18);
    EXPECT_EQ(PrintPenWidth(1, 600, 210), 1);
    EXPECT_EQ(PrintPenWidth(2, 4960, 0), 1);
}
