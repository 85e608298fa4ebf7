#include "simulator/links/PolledCellValue.h"

#include "model/Channel.h"
#include "simulator/panels/InputScaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexa::sim {

namespace {

// The cell's whole number within [Low, High]; 0 (then held within) for a cell
// that is not a number.
int64_t WholeWithin(double cell, int64_t low, int64_t high)
{
    if (std::isnan(cell))
        cell = 0;
    return std::llround(std::clamp(cell, double(low), double(high)));
}

// A scaled value (24.8) of the cell, held within the two scaled limits.
int32_t ScaledWithin(double cell, int32_t limit1, int32_t limit2)
{
    const int64_t low = std::min(limit1, limit2);
    const int64_t high = std::max(limit1, limit2);
    // Whole numbers first (the cell's unit), then held in the range's own steps.
    const int64_t whole = WholeWithin(cell, low / 256 - 1, high / 256 + 1);
    return int32_t(std::clamp(whole * 256, low, high));
}

} // namespace

std::optional<int> PolledCellValue(const TChannel& Channel, uint8_t Kind, double Cell)
{
    switch (Kind) {
    case ctVIN: {
        const TInputRange range = VoltageInputRange(Channel);
        if (range.ScMax == range.ScMin)
            return std::nullopt;
        return RawOfMeasured(range, ScaledWithin(Cell, range.ScMin, range.ScMax));
    }
    case ctFIN: {
        const TInputRange range = FrequencyInputRange(Channel);
        if (range.ScMax == 0)
            return std::nullopt;
        return FrequencyRawOfMeasured(range, ScaledWithin(Cell, 0, range.ScMax));
    }
    case ctDIN:
    case ctDAC:
    case ctEPOS:
        return int(WholeWithin(Cell, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    default:
        return std::nullopt;
    }
}

} // namespace vexa::sim
