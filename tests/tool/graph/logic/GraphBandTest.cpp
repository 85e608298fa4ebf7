#include "tool/graph/GraphBand.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vexa;

TEST(GraphBand, SizeDecidesPickNothingOrZoom)
{
    EXPECT_EQ(BandAction(10, 10), TBandAction::Pick);
    EXPECT_EQ(BandAction(19, -19), TBandAction::Pick);
    EXPECT_EQ(BandAction(30, 2), TBandAction::Nothing);
    EXPECT_EQ(BandAction(3, 40), TBandAction::Nothing);
    EXPECT_EQ(BandAction(100, 50), TBandAction::Zoom);
    EXPECT_EQ(BandAction(20, 4), TBandAction::Zoom);
}

TEST(GraphBand, ZoomWindowFollowsTheBand)
{
    // 0 .. 20000 ms over 1000 pixels: columns 100 .. 600.
    const TGraphViewport view(0, 20000, 1000, 500);
    EXPECT_EQ(BandZoomWindow(view, 100, 600, 100000), (TTimeWindow{2000, 12001}));
    EXPECT_EQ(BandZoomWindow(view, 600, 100, 100000), (TTimeWindow{2000, 12001}));
    // The end never passes the log's end.
    EXPECT_EQ(BandZoomWindow(view, 100, 600, 9000), (TTimeWindow{2000, 9000}));
}

TEST(GraphBand, NarrowZoomWidensTo500MsFromTheLogsEndAndStart)
{
    const TGraphViewport view(0, 20000, 1000, 500);
    // 10 columns = 200 ms in the middle: widened forwards.
    EXPECT_EQ(BandZoomWindow(view, 500, 510, 20000), (TTimeWindow{10000, 10500}));
    // At the log's end: pushed back from it.
    EXPECT_EQ(BandZoomWindow(view, 990, 1000, 19900), (TTimeWindow{19400, 19900}));
    // A log shorter than 500 ms: the start stops at 0.
    EXPECT_EQ(BandZoomWindow(view, 0, 10, 300), (TTimeWindow{0, 300}));
}

TEST(GraphBand, CursorRangeWithBothCursorsAtOneTimeWidens)
{
    EXPECT_EQ(CursorRangeWindow(1000, 3000, 20000), (TTimeWindow{1000, 3000}));
    EXPECT_EQ(CursorRangeWindow(1000, 1100, 20000), (TTimeWindow{1000, 1100}));
    EXPECT_EQ(CursorRangeWindow(5000, 5000, 20000), (TTimeWindow{5000, 5500}));
    EXPECT_EQ(CursorRangeWindow(19900, 19900, 20000), (TTimeWindow{19500, 20000}));
}

TEST(GraphBand, NearestCurveWithin15Pixels)
{
    // Slot 0 a flat line at row 50, slot 1 a flat line at row 60, slot 2 draws nothing.
    const std::vector<int> rows = {50, 60, -1};
    const auto span = [&](int slot, int, int& top, int& bottom) {
        if (rows[slot] < 0)
            return false;
        top = bottom = rows[slot];
        return true;
    };
    EXPECT_EQ(NearestCurve(100, 52, 800, 400, 3, span), 0);
    EXPECT_EQ(NearestCurve(100, 58, 800, 400, 3, span), 1);
    EXPECT_EQ(NearestCurve(100, 55, 800, 400, 3, span), 1); // a tie: the later curve lies on top
    EXPECT_EQ(NearestCurve(100, 76, 800, 400, 3, span), -1); // 16 away
    EXPECT_EQ(NearestCurve(100, 74, 800, 400, 3, span), 1);
    // A vertical step spanning rows 10 .. 90 in column 200 only.
    const auto step = [](int, int column, int& top, int& bottom) {
        if (column != 200)
            return false;
        top = 90;
        bottom = 10;
        return true;
    };
    EXPECT_EQ(NearestCurve(210, 40, 800, 400, 1, step), 0);
    EXPECT_EQ(NearestCurve(215, 40, 800, 400, 1, step), -1);
}
