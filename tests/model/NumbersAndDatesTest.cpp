/*
 * Tests the number helpers and the day-count dates. RoundHalfEven and ToFixed256 send an exact
 * half to the even neighbour, while FormatFixed gives two decimals with seven significant digits
 * and switches to exponent form past that. FormatFixed's text is also checked under a
 * comma-decimal C locale, where it must not change. EncodeDateTime and DecodeDateTime map calendar
 * parts to a day count that is 0 at 1899-12-30 00:00, with the time of day as the fraction, and
 * back again.
 */
#include "model/DateTime.h"
#include "model/Numbers.h"
#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexa;

TEST(RoundingTest, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    // 2.5000001 lies above the half, so it goes up to 3 and not to the even 2.
    EXPECT_EQ(RoundHalfEven(2.5000001), 3);
    // ToFixed256 scales by 256 before rounding: 1.5 × 256 = 384.
    EXPECT_EQ(ToFixed256(1.5), 384);
    EXPECT_EQ(ToFixed256(0.5 / 256), 0);   // half a unit: even neighbour 0
    EXPECT_EQ(ToFixed256(1.5 / 256), 2);   // one and a half units: 2
    // 1e12 × 256 is far past the int32 range, so the result is held at INT32_MAX rather than
    // wrapping.
    EXPECT_EQ(ToFixed256(1e12), INT32_MAX);
}

TEST(FormatFixedTest, TwoDecimalsSevenSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // FormatFixed does not round halves to even: 0.125 gives "0.13" and not "0.12". 123456.789
    // keeps only seven significant digits, 123456.8, padded to "123456.80". -0.001 rounds to zero
    // and loses its minus sign.
    const Case cases[] = {
        {0, "0.00"},          {10, "10.00"},         {99.996, "100.00"},    {99.994, "99.99"},
        {-5.5, "-5.50"},      {0.125, "0.13"},       {-0.125, "-0.13"},     {0.004, "0.00"},
        {0.005, "0.01"},      {-0.001, "0.00"},      {12345.678, "12345.68"}, {123456.789, "123456.80"},
        {8388607.996, "8388608.00"}, {1.0 / 256, "0.00"}, {0.0001, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFixed(c.value), c.text);
    }
    // The second argument is the count of significant digits and the third the count of decimals;
    // 0 decimals gives "12" with no point.
    EXPECT_EQ(FormatFixed(12.3456, 7, 0), "12");
    EXPECT_EQ(FormatFixed(12.5, 7, 1), "12.5");
    // 123456789 has nine integer digits, more than the seven allowed, so it is written in exponent
    // form with seven significant digits.
    EXPECT_EQ(FormatFixed(123456789.0), "1.234568E+08");
}

// Qt gives the C library the locale of the user's environment; a number text
// for a file, the wire or the report is the same under every one of them.
TEST(FormatFixedTest, TheCLibrarysLocaleDoesNotChangeTheText)
{
    // When the comma locale cannot be set, the test is skipped and reports why, rather than
    // passing unchecked.
    const test::TCommaDecimalLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << comma.Failure();
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12345678.0, "1.234568E+07"}, {-98765432.1, "-9.876543E+07"}, {1e12, "1.000000E+12"},
        {12345.678, "12345.68"},      {-0.125, "-0.13"},             {9999999.0, "9999999.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatFixed(c.value), c.text);
        // The user's own separator is the caller's choice alone.
        EXPECT_EQ(FormatFixed(c.value, 7, 2, "."), c.text);
    }
    // Only a separator the caller passes explicitly brings a comma, and it also replaces the point
    // in exponent form.
    EXPECT_EQ(FormatFixed(12345678.0, 7, 2, ","), "1,234568E+07");
    EXPECT_EQ(FormatFixed(2.5, 7, 1), "2.5");
}

TEST(DateTimeTest, DayCountMatchesTheCalendar)
{
    // 1900-01-01 is two days after day 0, and 06:00 adds a quarter: 2.25.
    EXPECT_DOUBLE_EQ(EncodeDateTime({1899, 12, 30, 0, 0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime({1900, 1, 1, 6, 0, 0, 0}), 2.25);
    EXPECT_DOUBLE_EQ(EncodeDateTime({2000, 1, 1, 12, 0, 0, 0}), 36526.5);
    // Before day 0 the whole part counts back, but the fraction still counts forward: -1.25 is
    // 1899-12-29 at 06:00, not 18:00.
    EXPECT_DOUBLE_EQ(EncodeDateTime({1899, 12, 29, 6, 0, 0, 0}), -1.25);

    const TDateTimeParts p = DecodeDateTime(45000.75);
    EXPECT_EQ(p, (TDateTimeParts{2023, 3, 15, 18, 0, 0, 0}));
    EXPECT_EQ(DecodeDateTime(-1.25), (TDateTimeParts{1899, 12, 29, 6, 0, 0, 0}));
}

TEST(DateTimeTest, RoundTripKeepsMilliseconds)
{
    const TDateTimeParts parts{2026, 12, 12, 23, 59, 59, 999};
    EXPECT_EQ(DecodeDateTime(EncodeDateTime(parts)), parts);
    // Just below midnight rounds to the next day, not to 24:00.
    EXPECT_EQ(DecodeDateTime(1.0 - 1e-12), (TDateTimeParts{1899, 12, 31, 0, 0, 0, 0}));
    EXPECT_GT(Now(), 45000.0);
}
