/*
 * Maps graph printout positions to integer device units. ForPage fixes the plot rectangle from the
 * page width, and the map methods scale a point index, value or time across its width or height,
 * rounding half to even. The value maps clamp before rounding so the integer result cannot
 * overflow, then hold it on the page.
 */
#include "reports/GraphPrintGeometry.h"

#include "model/Numbers.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// A real coordinate rounded, plus offset, held within 0 .. limit.
int HeldCoordinate(double value, int offset, int limit)
{
    if (std::isnan(value))
        value = 0;
    value = std::clamp(value, -4.0 * limit - 1, 4.0 * limit + 1);
    return static_cast<int>(std::clamp<int64_t>(RoundHalfEven(value) + offset, 0, limit));
}

// Also true when the difference is infinite or NaN, so the maps never divide by zero or by a
// non-finite range.
bool EmptyScale(double min, double max) { return !(max != min) || !std::isfinite(max - min); }

} // namespace

TGraphPlotFrame TGraphPlotFrame::ForPage(int pageWidth, int pageHeight, int top)
{
    // M is a tenth of the page width. A 1000-wide page gives a plot from 150 to 900, 750 wide and
    // 562 high after integer division.
    const int M = pageWidth / 10;
    TGraphPlotFrame frame;
    frame.Left = static_cast<int>(RoundHalfEven(1.5 * M));
    frame.Right = 9 * M;
    frame.Width = frame.Right - frame.Left;
    frame.Height = 3 * frame.Width / 4;
    frame.Top = top;
    frame.Bottom = top + frame.Height;
    frame.PageWidth = pageWidth;
    frame.PageHeight = pageHeight;
    return frame;
}

int TGraphPlotFrame::PointX(int64_t i, int64_t pointCount) const
{
    if (pointCount <= 0)
        return Left;
    return Left + static_cast<int>(i * Width / pointCount);
}

std::optional<int> TGraphPlotFrame::YMap(double v, double min, double max) const
{
    if (EmptyScale(min, max))
        return std::nullopt;
    return HeldCoordinate((max - v) * Height / (max - min), Top, PageHeight);
}

std::optional<int> TGraphPlotFrame::XMap(double v, double min, double max) const
{
    if (EmptyScale(min, max))
        return std::nullopt;
    return HeldCoordinate((v - min) * Width / (max - min), Left, PageWidth);
}

int TGraphPlotFrame::TimeX(double t, double start, double end) const
{
    if (!(end != start))
        return 0;
    const double offset = (t - start) / (end - start) * Width;
    if (!std::isfinite(offset))
        return 0;
    const int64_t x = RoundHalfEven(std::clamp(offset, -2.0 * Width - 1, 2.0 * Width + 1)) + Left;
    // A time that rounds off the plot on either side gives 0, not a held edge.
    return x < Left || x > Right ? 0 : static_cast<int>(x);
}

int PrintPenWidth(int w, int pageWidth, int paperMm)
{
    if (paperMm <= 0)
        return 1;
    return std::max(1, static_cast<int>(static_cast<int64_t>(pageWidth) * w / (static_cast<int64_t>(paperMm) * 5)));
}

} // namespace vexa
