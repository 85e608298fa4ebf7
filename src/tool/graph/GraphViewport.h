#pragma once
// The coordinate system of the graph: the time window S .. E in ms across the
// W pixel columns, and each slot's value range VMin .. VMax across the H
// pixel rows (VMax at the top). Time maps in 64-bit integers with truncation,
// values in single precision rounded half to even.
//
// Degenerate views never divide by zero: a window with E <= S counts as one
// millisecond long, a value range with VMax == VMin as one unit wide around
// its value, and a graph without width or height maps everything to pixel 0
// (and pixels back to the window's start and the range's top).

#include <cstdint>

namespace vexa {

struct TValueRange {
    float VMin = 0;
    float VMax = 0;
    friend bool operator==(const TValueRange&, const TValueRange&) = default;
};

class TGraphViewport {
public:
    TGraphViewport() = default;
    TGraphViewport(int64_t start, int64_t end, int width, int height)
        : S(start), E(end), W(width), H(height)
    {
    }

    int64_t TimeToPixel(int64_t timeMs) const;
    int64_t PixelToTime(int64_t x) const;
    int ValueToPixel(TValueRange range, float value) const;
    float PixelToValue(TValueRange range, int y) const;
    int XValueToPixel(TValueRange range, float value) const;
    float PixelToXValue(TValueRange range, int x) const;

    // The window's length used by the maps (at least 1 ms).
    int64_t Span() const { return E > S ? E - S : 1; }

    int64_t S = 0;
    int64_t E = 0;
    int W = 0;
    int H = 0;
    friend bool operator==(const TGraphViewport&, const TGraphViewport&) = default;
};

// The range the maps use: a range of zero width becomes one unit wide around its value.
TValueRange GuardedRange(TValueRange range);

} // namespace vexa
