/*
 * Pure functions behind the J1939 pages' limits. Each maps a type index or bit length to a bound,
 * and CalculateRawMaximum derives a raw maximum from a resolution and a 24.8 fixed-point scaled
 * range.
 */
#include "editors/j1939/J1939Ranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexa {

uint64_t StandardRawMaximum(int typeIndex)
{
    switch (typeIndex) {
    case J1939TwoBytes:
        return 64255;
    case J1939FourBytes:
        return 4211081215ull;
    default:
        return 250;
    }
}

uint64_t RawMaximumOfBits(uint32_t bits)
{
    // Lengths outside 1-32 are clamped, so 0 gives a raw maximum of 1 and 40 gives 4294967295; the
    // 64-bit shift keeps 1 << 32 from overflowing.
    bits = std::clamp(bits, J1939ShortestBits, J1939LongestBits);
    return (uint64_t{1} << bits) - 1;
}

uint32_t StandardHighestOffset(int typeIndex)
{
    switch (typeIndex) {
    case J1939TwoBytes:
        return 7;
    case J1939FourBytes:
        return 5;
    default:
        return 8;
    }
}

// Clamped the same way: 8 bits give 57, 32 bits give 33, and 1 bit gives 64.
uint32_t HighestOffsetOfBits(uint32_t bits) { return 65 - std::clamp(bits, J1939ShortestBits, J1939LongestBits); }

uint32_t DigitalHighestOffset(bool standard) { return standard ? 63 : 64; }

int StandardTypeIndex(uint32_t lengthCode)
{
    // Widened to 64 bits so a code of 0 becomes -1 rather than wrapping; codes of 3 and above give
    // 2.
    return static_cast<int>(std::min<int64_t>(int64_t{lengthCode} - 1, J1939FourBytes));
}

uint32_t StandardLengthCode(int typeIndex) { return static_cast<uint32_t>(typeIndex + 1); }

TJ1939RawMaximum CalculateRawMaximum(float resolution, int32_t scaledMin, int32_t scaledMax)
{
    if (!(resolution > 0))
        return {TJ1939RawMaximum::ResolutionNotPositive, 0};
    // Dividing by 256 turns 24.8 fixed point into scaled units; min 0 and max 25600 give a span of
    // 100.0.
    const double span = (double(scaledMax) - double(scaledMin)) / 256.0;
    // The default rounding mode takes halves to the even neighbour.
    const double raw = std::nearbyint(std::fabs(span) / double(resolution));
    // Checked in double before the cast, since converting an out-of-range double to uint32_t is
    // undefined.
    if (!std::isfinite(raw) || raw > double(std::numeric_limits<uint32_t>::max()))
        return {TJ1939RawMaximum::DoesNotFit, 0};
    return {TJ1939RawMaximum::Ok, static_cast<uint32_t>(raw)};
}

} // namespace vexa
