// The limits of the J1939 signal formats and the raw maximum of a range
// calculation.

#include "editors/j1939/J1939Ranges.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(J1939Ranges, StandardFormatsLimitRawValueAndOffset)
{
    struct Case {
        int type;
        uint64_t largestRaw;
        uint32_t highestOffset;
    };
    // The one, two and four byte formats allow raw values up to 250, 64255 and 4211081215, with
    // highest offsets 8, 7 and 5. Both -1 and 3 fall back to the one-byte limits.
    for (const Case& c : {Case{J1939OneByte, 250, 8}, Case{J1939TwoBytes, 64255, 7}, Case{J1939FourBytes, 4211081215u, 5},
                          // Any other choice counts as one byte.
                          Case{-1, 250, 8}, Case{3, 250, 8}}) {
        EXPECT_EQ(StandardRawMaximum(c.type), c.largestRaw) << c.type;
        EXPECT_EQ(StandardHighestOffset(c.type), c.highestOffset) << c.type;
    }
}

TEST(J1939Ranges, BitLengthsLimitRawValueAndOffset)
{
    struct Case {
        uint32_t bits;
        uint64_t largestRaw;
        uint32_t highestOffset;
    };
    // A length of n bits allows raw values up to 2^n - 1, and the highest offset is 65 - n: 1
    // gives 64, 12 gives 53, 32 gives 33.
    for (const Case& c : {Case{1, 1, 64}, Case{12, 4095, 53}, Case{16, 65535, 49}, Case{32, 4294967295u, 33}}) {
        EXPECT_EQ(RawMaximumOfBits(c.bits), c.largestRaw) << c.bits;
        EXPECT_EQ(HighestOffsetOfBits(c.bits), c.highestOffset) << c.bits;
    }
}

TEST(J1939Ranges, DigitalOffsetIs63WithStandardFormattingElse64)
{
    // The single-bit offset is 63 with standard formatting and 64 without it.
    EXPECT_EQ(DigitalHighestOffset(true), 63u);
    EXPECT_EQ(DigitalHighestOffset(false), 64u);
}

TEST(J1939Ranges, StoredLengthCodeSelectsTheType)
{
    struct Case {
        uint32_t code;
        int type;
    };
    // Codes 1 and 2 select one and two bytes; 3 and every higher code select four bytes. Code 0
    // matches no format and gives -1. Each format's own length code maps back to that format.
    for (const Case& c : {Case{1, J1939OneByte}, Case{2, J1939TwoBytes}, Case{3, J1939FourBytes},
                          Case{4, J1939FourBytes}, Case{250, J1939FourBytes}, Case{0, -1}})
        EXPECT_EQ(StandardTypeIndex(c.code), c.type) << c.code;
    for (int type : {J1939OneByte, J1939TwoBytes, J1939FourBytes})
        EXPECT_EQ(StandardTypeIndex(StandardLengthCode(type)), type);
}

TEST(J1939Ranges, RawMaximumIsTheScaledSpanPerResolution)
{
    struct Case {
        float resolution;
        int32_t scaledMin;
        int32_t scaledMax;
        uint32_t rawMax;
    };
    // Scaled values carry a factor of 256, so the span is (scaledMax - scaledMin) / 256 units
    // divided by the resolution. For example 100 / 0.5 = 200, 100 / 0.1 = 1000, and 64000 / 32000
    // = 2.
    for (const Case& c : {Case{0.5f, 0, 100 * 256, 200}, Case{1.0f, -50 * 256, 50 * 256, 100},
                          Case{0.1f, 0, 100 * 256, 1000},
                          // 2.5 and 3.5 steps: halves go to the even neighbour.
                          Case{2.0f, 0, 5 * 256, 2}, Case{2.0f, 0, 7 * 256, 4},
                          Case{32000.0f, -32000 * 256, 32000 * 256, 2}}) {
        const TJ1939RawMaximum raw = CalculateRawMaximum(c.resolution, c.scaledMin, c.scaledMax);
        EXPECT_EQ(raw.result, TJ1939RawMaximum::Ok) << c.resolution;
        EXPECT_EQ(raw.rawMax, c.rawMax) << c.resolution;
    }
}

TEST(J1939Ranges, RawMaximumRefusesAResolutionOfZeroAndOneThatOverflows)
{
    // A zero or negative resolution gets its own result instead of a maximum.
    EXPECT_EQ(CalculateRawMaximum(0.0f, 0, 100 * 256).result, TJ1939RawMaximum::ResolutionNotPositive);
    EXPECT_EQ(CalculateRawMaximum(-1.0f, 0, 100 * 256).result, TJ1939RawMaximum::ResolutionNotPositive);
    // 64000 units in steps of 1e-5 are 6.4e9 steps: more than 32 bits hold.
    EXPECT_EQ(CalculateRawMaximum(1e-5f, -32000 * 256, 32000 * 256).result, TJ1939RawMaximum::DoesNotFit);
    // A resolution below one unit still gives the exact maximum.
    const TJ1939RawMaximum largest = CalculateRawMaximum(1.0f / 256, 0, 16777215);
    // The span of 16777215 scaled is 65535.996 units, and in steps of 1/256 that gives back
    // exactly 16777215.
    EXPECT_EQ(largest.result, TJ1939RawMaximum::Ok);
    EXPECT_EQ(largest.rawMax, 16777215u);
}
