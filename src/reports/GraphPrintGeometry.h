#pragma once
// The coordinates of the printed graph: the plot rectangle on the page and
// the maps from plot points, values and times to device units. Values that
// fall off the page are held at its edges; times outside the window give 0.
// A value range or a time window of zero length maps nothing.

#include <cstdint>
#include <optional>

namespace vexa {

struct TGraphPlotFrame {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int Width = 0;
    int Height = 0;
    int PageWidth = 0;
    int PageHeight = 0;

    // The plot of a page: from 1.5 M to 9 M, three quarters as high as wide,
    // its top at top.
    static TGraphPlotFrame ForPage(int pageWidth, int pageHeight, int top);

    bool Inside(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // The x of plot point i of pointCount.
    int PointX(int64_t i, int64_t pointCount) const;
    // The y of value v on the scale min .. max; none when the scale is empty.
    std::optional<int> YMap(double v, double min, double max) const;
    // The x of value v on the scale min .. max (x/y mode); none when the scale is empty.
    std::optional<int> XMap(double v, double min, double max) const;
    // The x of time t (ms) in the window start .. end; 0 outside the plot or
    // for a window of zero length.
    int TimeX(double t, double start, double end) const;
};

// The pen of a width setting w (w fifths of a millimetre) on a page pageWidth
// device units and paperMm millimetres wide; at least 1.
int PrintPenWidth(int w, int pageWidth, int paperMm);

} // namespace vexa
