/*
 * Maps between the graph's time window and its pixel columns, and between a value range and pixel
 * rows or columns, each map paired with its inverse. Time is mapped in 64-bit integer arithmetic
 * over Span(). Values are mapped in float arithmetic over GuardedRange, and ToPixel clamps the
 * float results before rounding them to int.
 */
#include "tool/graph/GraphViewport.h"

#include "model/Numbers.h"

namespace vexa {

namespace {

int ToPixel(double value)
{
    // Far outside the graph a column stays far outside, without overflow.
    constexpr double Limit = 1.0e9;
    // The test is written as !(value < Limit) so that NaN also lands here and maps to Limit.
    if (!(value < Limit))
        return static_cast<int>(Limit);
    if (!(value > -Limit))
        return static_cast<int>(-Limit);
    return static_cast<int>(RoundHalfEven(value));
}

} // namespace

TValueRange GuardedRange(TValueRange range)
{
    // For example, VMin = VMax = 3 becomes the range 2.5 .. 3.5.
    if (range.VMax == range.VMin) {
        range.VMin -= 0.5f;
        range.VMax += 0.5f;
    }
    return range;
}

int64_t TGraphViewport::TimeToPixel(int64_t timeMs) const
{
    if (W <= 0)
        return 0;
    // The division truncates toward zero. With S = 0, a 1000 ms span and W = 500, time 3 ms gives
    // 3 * 500 / 1000 = 1.
    return (timeMs - S) * W / Span();
}

int64_t TGraphViewport::PixelToTime(int64_t x) const
{
    if (W <= 0)
        return S;
    return S + x * Span() / W;
}

int TGraphViewport::ValueToPixel(TValueRange range, float value) const
{
    if (H <= 0)
        return 0;
    const TValueRange r = GuardedRange(range);
    // Row 0 is VMax and row H is VMin, so larger values sit higher on the graph.
    const float pixel = (r.VMax - value) * static_cast<float>(H) / (r.VMax - r.VMin);
    return ToPixel(pixel);
}

float TGraphViewport::PixelToValue(TValueRange range, int y) const
{
    const TValueRange r = GuardedRange(range);
    if (H <= 0)
        return r.VMax;
    return r.VMax - (r.VMax - r.VMin) * static_cast<float>(y) / static_cast<float>(H);
}

int TGraphViewport::XValueToPixel(TValueRange range, float value) const
{
    if (W <= 0)
        return 0;
    const TValueRange r = GuardedRange(range);
    const float pixel = (value - r.VMin) * static_cast<float>(W) / (r.VMax - r.VMin);
    return ToPixel(pixel);
}

float TGraphViewport::PixelToXValue(TValueRange range, int x) const
{
    const TValueRange r = GuardedRange(range);
    if (W <= 0)
        return r.VMin;
    return r.VMin + (r.VMax - r.VMin) * static_cast<float>(x) / static_cast<float>(W);
}

} // namespace vexa
