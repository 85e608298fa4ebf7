/*
 * Converts between a row's raw values and its 24.8 scaled values, and sizes the slider's steps.
 * Voltage and J1939 ranges map raw Min..Max linearly onto ScMin..ScMax. Frequency ranges run from
 * 0, so only Max and ScMax enter their conversions.
 */
#include "simulator/panels/InputScaling.h"

#include "model/Channel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vexa::sim {

namespace {

// Subtracting as doubles keeps spans such as -2e9 to 2e9 from overflowing int32.
double Span(int32_t low, int32_t high) { return high == low ? 1.0 : double(high) - double(low); }

// The raw limits with the channel's scaled ones, turned so that the raw
// minimum is the lower (the scaled ends turn with them).
TInputRange RisingRange(int32_t rawMin, int32_t rawMax, const TChannel& channel)
{
    TInputRange range;
    range.Min = rawMin;
    range.Max = rawMax;
    range.ScMin = channel.ScaledMin;
    range.ScMax = channel.ScaledMax;
    // Raw 5000..500 with scaled 0..25600 becomes raw 500..5000 with scaled 25600..0.
    if (range.Min > range.Max) {
        std::swap(range.Min, range.Max);
        std::swap(range.ScMin, range.ScMax);
    }
    return range;
}

} // namespace

TInputRange VoltageInputRange(const TChannel& channel)
{
    const bool adjusted = channel.Adjustable[0];
    return RisingRange(adjusted ? channel.AdjMin : channel.Min, adjusted ? channel.AdjMax : channel.Max, channel);
}

TInputRange J1939InputRange(const TChannel& channel)
{
    return RisingRange(int32_t(channel.MinBits), int32_t(channel.MaxBits), channel);
}

TInputRange FrequencyInputRange(const TChannel& channel)
{
    TInputRange range;
    range.Max = channel.Adjustable[0] ? channel.AdjMax : channel.Max;
    range.ScMin = channel.ScaledMin;
    range.ScMax = channel.ScaledMax;
    return range;
}

int32_t FrequencyMeasuredOfRaw(const TInputRange& range, int32_t raw)
{
    // Max 1000 and ScMax 25600: raw 250 gives 250 / 1000 * 25600 = 6400.
    return int32_t(std::lround(double(raw) / Span(0, range.Max) * range.ScMax));
}

int32_t FrequencyRawOfMeasured(const TInputRange& range, int32_t measured)
{
    return int32_t(std::lround(double(measured) / Span(0, range.ScMax) * range.Max));
}

int32_t MeasuredOfRaw(const TInputRange& range, int32_t raw)
{
    // Min 500, Max 4500, ScMin 0, ScMax 25600: raw 2500 is fraction 0.5 and gives 12800. The
    // rounding happens before ScMin is added.
    const double fraction = (double(raw) - range.Min) / Span(range.Min, range.Max);
    return int32_t(std::lround(fraction * (double(range.ScMax) - range.ScMin))) + range.ScMin;
}

int32_t RawOfMeasured(const TInputRange& range, int32_t measured)
{
    // The inverse of MeasuredOfRaw: with the same range, 12800 gives 0.15625 * 12800 + 500 = 2500.
    const double perScaled = (double(range.Max) - range.Min) / Span(range.ScMin, range.ScMax);
    return int32_t(std::lround(perScaled * (double(measured) - range.ScMin))) + range.Min;
}

bool InScaledRange(const TInputRange& range, int32_t measured)
{
    // The scaled limits may be in either order, as RisingRange may have swapped them.
    const int32_t low = std::min(range.ScMin, range.ScMax);
    const int32_t high = std::max(range.ScMin, range.ScMax);
    return measured >= low && measured <= high;
}

bool IsSymmetric(const TInputRange& range) { return range.ScMin == -range.ScMax; }

bool ShowsWholeNumbers(const TInputRange& range)
{
    return std::llabs(int64_t(range.ScMax) - range.ScMin) >= 25600;
}

TSliderSteps VoltageSliderSteps(const TInputRange& range)
{
    const int64_t span = int64_t(range.Max) - range.Min;
    // Integer division: a scaled span under 256, one whole unit, gives 0 and is then taken as 1.
    int64_t scaledUnits = (int64_t(range.ScMax) - range.ScMin) / 256;
    if (scaledUnits == 0)
        scaledUnits = 1;
    int64_t units = std::llabs(span * 100 / scaledUnits);
    // The raw span per scaled unit, times 100, is used only within 900..1900; otherwise the raw
    // span is used. Raw 0..400 with scaled 0..10240 gives 40000 / 40 = 1000, so ticks of 100 and
    // steps of 10. Raw 500..4500 with 0..25600 gives 4000, which is out of range, so ticks of 400
    // and steps of 40.
    if (units > 1900 || units < 900)
        units = span;
    TSliderSteps steps;
    steps.TickInterval = int(units / 10);
    steps.SingleStep = int(units / 100);
    steps.PageStep = steps.TickInterval;
    // Small spans round down to 0: a span of 50 gives a single step of 0, which is raised to 1.
    if (steps.SingleStep == 0)
        steps.SingleStep = 1;
    if (steps.PageStep == 0)
        steps.PageStep = 1;
    return steps;
}

TSliderSteps FrequencySliderSteps(const TInputRange& range)
{
    TSliderSteps steps;
    // A Max of 1000 gives a tick every 100 and single steps of 10.
    steps.TickInterval = range.Max / 10;
    steps.SingleStep = range.Max / 100;
    steps.PageStep = steps.TickInterval;
    if (steps.SingleStep == 0)
        steps.SingleStep = 1;
    if (steps.PageStep == 0)
        steps.PageStep = 1;
    return steps;
}

// Members in order: Min, Max, ScMin, ScMax.
TInputRange DirectionInputRange() { return {-100, 100, -100 * 256, 100 * 256}; }

TSliderSteps DirectionSliderSteps() { return {20, 2, 20}; }

} // namespace vexa::sim
