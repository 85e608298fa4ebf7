/*
 * Tests TGraphViewport's mappings for a time window S .. E drawn over width W and height H. The
 * mappings are time to column, value to row and x-value to column. Time maps truncate in 64-bit
 * arithmetic, while value maps round half to even. Zero-length windows or ranges and zero sizes
 * are guarded so that no map divides by zero.
 */
#include "tool/graph/GraphViewport.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(GraphViewport, TimeMapsTruncateIn64Bits)
{
    // Column = (t - S) * W / (E - S), so PixelToTime(3) = 1000 + 3 * 20000 / 800 = 1075.
    const TGraphViewport view(1000, 21000, 800, 600);
    EXPECT_EQ(view.TimeToPixel(1000), 0);
    EXPECT_EQ(view.TimeToPixel(21000), 800);
    EXPECT_EQ(view.TimeToPixel(1024), 0);  // 24 * 800 / 20000 = 0.96
    EXPECT_EQ(view.TimeToPixel(1025), 1);
    EXPECT_EQ(view.PixelToTime(0), 1000);
    EXPECT_EQ(view.PixelToTime(3), 1075);
    // A window of a month of milliseconds over a wide graph does not overflow.
    const TGraphViewport wide(0, 2'000'000'000, 3840, 100);
    EXPECT_EQ(wide.TimeToPixel(2'000'000'000), 3840);
}

TEST(GraphViewport, ValuesRoundHalfToEven)
{
    // Row = (VMax - v) * H / (VMax - VMin): for v = 5 this is 3 * 4 / 8 = 1.5. PixelToValue(1) = 8
    // - 1 * 8 / 4 = 6.
    const TGraphViewport view(0, 20000, 800, 4);
    const TValueRange range{0, 8};
    EXPECT_EQ(view.ValueToPixel(range, 8), 0);
    EXPECT_EQ(view.ValueToPixel(range, 0), 4);
    EXPECT_EQ(view.ValueToPixel(range, 5), 2); // 1.5 -> 2
    EXPECT_EQ(view.ValueToPixel(range, 7), 0); // 0.5 -> 0
    EXPECT_EQ(view.ValueToPixel(range, 3), 2); // 2.5 -> 2
    EXPECT_FLOAT_EQ(view.PixelToValue(range, 1), 6);
    // Column = (v - VMin) * W / (VMax - VMin) with W = 8, so 2.5 maps to 2.5.
    const TGraphViewport x(0, 1, 8, 100);
    EXPECT_EQ(x.XValueToPixel(range, 2.5f), 2); // 2.5 -> 2
    EXPECT_EQ(x.XValueToPixel(range, 3.5f), 4); // 3.5 -> 4
    EXPECT_FLOAT_EQ(x.PixelToXValue(range, 4), 4);
}

TEST(GraphViewport, DegenerateViewsNeverDivideByZero)
{
    // E = S: the window counts as 1 ms.
    const TGraphViewport flat(500, 500, 800, 600);
    EXPECT_EQ(flat.TimeToPixel(500), 0);
    // The window counts as 1 ms, so 501 lands at W = 800.
    EXPECT_EQ(flat.TimeToPixel(501), 800);
    EXPECT_EQ(flat.PixelToTime(800), 501);
    // VMax = VMin: one unit around the value, the value in the middle.
    const TValueRange point{5, 5};
    // Range 5 .. 5 acts as 4.5 .. 5.5, so 5 lands at H / 2 = 300 and W / 2 = 400.
    EXPECT_EQ(flat.ValueToPixel(point, 5), 300);
    EXPECT_FLOAT_EQ(flat.PixelToValue(point, 300), 5);
    EXPECT_EQ(flat.XValueToPixel(point, 5), 400);
    // No width, no height.
    const TGraphViewport none(0, 20000, 0, 0);
    EXPECT_EQ(none.TimeToPixel(10000), 0);
    EXPECT_EQ(none.PixelToTime(5), 0);
    // With no size the maps give 0, PixelToValue gives VMax and PixelToXValue gives VMin.
    EXPECT_EQ(none.ValueToPixel({0, 10}, 5), 0);
    EXPECT_FLOAT_EQ(none.PixelToValue({0, 10}, 3), 10);
    EXPECT_EQ(none.XValueToPixel({0, 10}, 5), 0);
    EXPECT_FLOAT_EQ(none.PixelToXValue({0, 10}, 3), 0);
}
