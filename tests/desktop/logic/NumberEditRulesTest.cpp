/*
 * Tests the text rules behind the validated edits, without widgets. They cover reading integers
 * and decimals under a decimal notation, and range checks that report the exact box messages. They
 * also cover fixed-point values in 1/256 units and single floats written back with a given number
 * of decimals, plus the phone number rule. The fixed and single checks take the value the edit was
 * given: a text equal to what that value writes keeps the value exactly, and any other text is
 * read. Limits may come in either order, and messages quote them low to high.
 */
#include "desktop/NumberEditRules.h"
#include "desktop/PhoneNumberRule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace vexa;

TEST(NumberEditRules, IntegerTextsAsTheEditsReadThem)
{
    struct Row {
        const char* text;
        bool wide;
        std::optional<int64_t> value;
    };
    // Blanks around the number and one leading sign are allowed; the narrow form is bounded to 32
    // bits and the wide form to 64, so 2^63 is refused even when wide.
    const Row rows[] = {
        {"007", false, 7},
        {" -12 ", false, -12},
        {"+5", false, 5},
        {"2147483647", false, 2147483647},
        {"-2147483648", false, -2147483648LL},
        {"2147483648", false, std::nullopt},  // beyond 32 bits: not a number for the 32-bit edits
        {"2147483648", true, 2147483648LL},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", true, std::nullopt},
        {"", false, std::nullopt},
        {"-", false, std::nullopt},
        {"+-1", false, std::nullopt},
        {"1 2", false, std::nullopt},
        {"12a", false, std::nullopt},
        {"1.0", false, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseIntegerText(row.text, row.wide), row.value) << '"' << row.text << '"';
}

namespace {

// Each notation gives the decimal separator and then the group separator; French groups with a
// narrow no-break space.
const TDecimalNotation Point{".", ","};
const TDecimalNotation German{",", "."};
const TDecimalNotation French{",", "\u202F"};

} // namespace

TEST(NumberEditRules, DecimalTexts)
{
    EXPECT_EQ(ParseDecimalText("1.5", Point), 1.5);
    EXPECT_EQ(ParseDecimalText(" -0.25", Point), -0.25);
    EXPECT_EQ(ParseDecimalText("+3", Point), 3.0);
    EXPECT_EQ(ParseDecimalText("1e2", Point), 100.0);
    // With the point notation, a comma, infinity, NaN, hexadecimal and a doubled sign are all
    // refused.
    for (const char* bad : {"", "1,5", "abc", "inf", "nan", "1.5x", "--1", "0x10"})
        EXPECT_FALSE(ParseDecimalText(bad, Point).has_value()) << bad;
}

// Under a comma locale the edits read the comma, and the point as well where
// it cannot be a thousands group of that locale.
TEST(NumberEditRules, DecimalTextsInCommaLocales)
{
    struct Row {
        const char* text;
        const TDecimalNotation& notation;
        std::optional<double> value;
    };
    // A point followed by three digits, as in German "2.500" or "32.000", could be a group and is
    // refused, while "2.50" and "1234.5" are read; French groups with a blank, so its "2.500" is
    // 2.5.
    const Row rows[] = {
        {"2,5", German, 2.5},
        {" -0,25 ", German, -0.25},
        {"2,50", German, 2.5},
        {"1,5e2", German, 150.0},
        {"2.5", German, 2.5},
        {"2.50", German, 2.5},
        {"1234.5", German, 1234.5},
        {"2.500", German, std::nullopt},    // two thousand five hundred in German
        {"32.000", German, std::nullopt},
        {"1.000,5", German, std::nullopt},  // grouping is never read
        {"1,000.5", German, std::nullopt},
        {"2,5,1", German, std::nullopt},
        {"2.500", French, 2.5},             // the French locale groups with a blank
        {"2,5", French, 2.5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseDecimalText(row.text, row.notation), row.value) << '"' << row.text << '"';
}

TEST(NumberEditRules, IntegerRangeWithSwappedLimitsAndExactMessages)
{
    // The limits 10 then 5 act as the range 5..10.
    const auto inside = CheckIntegerEditText("7", 10, 5, "Delay");
    EXPECT_TRUE(inside.valid);
    EXPECT_EQ(inside.value, 7);

    const auto above = CheckIntegerEditText("11", 10, 5, "Delay");
    EXPECT_FALSE(above.valid);
    EXPECT_EQ(above.message, "Delay is out of range. Must be within the range 5 - 10.");

    const auto garbage = CheckIntegerEditText("x", 0, 10, "Delay");
    EXPECT_FALSE(garbage.valid);
    EXPECT_EQ(garbage.message, "Delay is not valid.");

    // The unsigned 32-bit edit reads 64-bit numbers, so a large or negative one is out of range.
    const auto negative = CheckIntegerEditText("-1", 0, 4294967295LL, "Serial number", true);
    EXPECT_EQ(negative.message, "Serial number is out of range. Must be within the range 0 - 4294967295.");
    EXPECT_TRUE(CheckIntegerEditText("4294967295", 0, 4294967295LL, "Serial number", true).valid);
}

TEST(NumberEditRules, FixedPointValues)
{
    const int32_t min = -32000 * 256, max = 32000 * 256;
    // With no shown value the text is read: 1.5 * 256 = 384, written back as "1.50".
    const auto oneAndHalf = CheckFixedEditText("1.5", std::nullopt, min, max, "Offset", Point);
    ASSERT_TRUE(oneAndHalf.valid);
    EXPECT_EQ(oneAndHalf.value, 384);
    EXPECT_EQ(FixedEditText(oneAndHalf.value, "."), "1.50");

    // Rounded half to even in 1/256 units: 1/512 lies halfway between 0 and 1.
    EXPECT_EQ(CheckFixedEditText("0.001953125", std::nullopt, min, max, "Offset", Point).value, 0);
    // 0.005859375 * 256 = 1.5 lies halfway between 1 and 2, and rounds to the even 2.
    EXPECT_EQ(CheckFixedEditText("0.005859375", std::nullopt, min, max, "Offset", Point).value, 2);

    // Beyond 32000 whatever the limits.
    const auto tooLarge = CheckFixedEditText("32001", std::nullopt, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "Offset", Point);
    EXPECT_FALSE(tooLarge.valid);
    // rfind at position 0 checks only that the message starts with the range text.
    EXPECT_EQ(tooLarge.message.rfind("Offset is out of range. Must be within the range ", 0), 0u);

    // The limits 2560 and 256 are 10.00 and 1.00; 10.01 * 256 = 2562.56 lies above 2560, while 10
    // is exactly 2560 and is accepted.
    const auto outside = CheckFixedEditText("10.01", std::nullopt, 2560, 256, "Gain", Point);
    EXPECT_FALSE(outside.valid);
    EXPECT_EQ(outside.message, "Gain is out of range. Must be within the range 1.00 - 10.00.");
    EXPECT_TRUE(CheckFixedEditText("10", std::nullopt, 2560, 256, "Gain", Point).valid);
    // Under the point notation a comma is no decimal separator, so "1,5" is not a number at all.
    EXPECT_EQ(CheckFixedEditText("1,5", std::nullopt, min, max, "Gain", Point).message, "Gain is not valid.");
}

// The edit's text and the value it was given: a text still showing the value
// stands for it exactly; a text the user changed is read.
TEST(NumberEditRules, FixedPointTextLeftAsShownKeepsTheValue)
{
    const int32_t min = -32000 * 256, max = 32000 * 256;
    struct Row {
        const char* text;
        std::optional<int32_t> shown;
        const TDecimalNotation& notation;
        int32_t value;
    };
    // 60000 / 256 = 234.375, which is written "234.38". A text matching that writing under the
    // row's notation keeps 60000, and any other text is read: 234.38 * 256 = 60001.28 gives 60001,
    // and 234.37 * 256 = 59998.72 gives 59999. "2,5" differs from the "1,50" written for 384, so
    // it is read as 640.
    const Row rows[] = {
        {"234.38", 60000, Point, 60000},          // 234.375 shown with two decimals
        {"234,38", 60000, German, 60000},
        {"234.38", 60000, German, 60001},         // not the text written for it: read
        {"234.38", std::nullopt, Point, 60001},
        {"234.380", 60000, Point, 60001},
        {"234.37", 60000, Point, 59999},
        {"0.00", 1, Point, 1},                    // 1/256 shows as 0.00 and stays 1/256
        {"0.00", -1, Point, -1},
        {"0.00", std::nullopt, Point, 0},
        {"2,5", 384, German, 640},
    };
    for (const Row& row : rows) {
        const auto verdict = CheckFixedEditText(row.text, row.shown, min, max, "Offset", row.notation);
        ASSERT_TRUE(verdict.valid) << row.text;
        EXPECT_EQ(verdict.value, row.value) << row.text;
    }
    // The range still applies to a value kept as shown.
    const auto kept = CheckFixedEditText("234.38", 60000, 0, 59904, "Alarm high", Point);
    EXPECT_FALSE(kept.valid);
    EXPECT_EQ(kept.message, "Alarm high is out of range. Must be within the range 0.00 - 234.00.");
}

TEST(NumberEditRules, FixedPointValuesInACommaLocale)
{
    // 2.5 * 256 = 640; the range -2560..2560 is quoted with commas as -10,00 - 10,00.
    const auto value = CheckFixedEditText("2,5", std::nullopt, -2560, 2560, "Operand B", German);
    ASSERT_TRUE(value.valid);
    EXPECT_EQ(value.value, 640);
    EXPECT_EQ(FixedEditText(value.value, ","), "2,50");
    EXPECT_EQ(CheckFixedEditText("10,01", std::nullopt, -2560, 2560, "Operand B", German).message,
              "Operand B is out of range. Must be within the range -10,00 - 10,00.");
    // Under German "2.500" could be a group, so it is refused as not valid rather than read as
    // 2.5.
    EXPECT_EQ(CheckFixedEditText("2.500", std::nullopt, -2560, 2560, "Operand B", German).message,
              "Operand B is not valid.");
}

TEST(NumberEditRules, SingleValues)
{
    // 12.345 is written with two decimals as "12.35", using whichever separator is passed.
    const auto value = CheckSingleEditText("12.345", std::nullopt, -100, 100, "Min", Point);
    ASSERT_TRUE(value.valid);
    EXPECT_FLOAT_EQ(value.value, 12.345f);
    EXPECT_EQ(SingleEditText(value.value, "."), "12.35");
    EXPECT_EQ(SingleEditText(value.value, ","), "12,35");

    // -32000.5 lies inside the limits -40000..40000 yet is refused, so a bound of 32000 holds here
    // too, while the message still quotes the given limits.
    EXPECT_EQ(CheckSingleEditText("-32000.5", std::nullopt, -40000, 40000, "Min", Point).message,
              "Min is out of range. Must be within the range -40000.00 - 40000.00.");
    EXPECT_TRUE(CheckSingleEditText("-32000", std::nullopt, -40000, 40000, "Min", Point).valid);
    // The swapped limits 100, -100 are quoted low to high, with the notation's separator.
    EXPECT_EQ(CheckSingleEditText("200", std::nullopt, 100, -100, "Max", Point).message,
              "Max is out of range. Must be within the range -100.00 - 100.00.");
    EXPECT_EQ(CheckSingleEditText("200", std::nullopt, 100, -100, "Max", German).message,
              "Max is out of range. Must be within the range -100,00 - 100,00.");

    // Left as shown, the value is kept; typed, it is read.
    EXPECT_EQ(CheckSingleEditText("12,35", 12.345f, -100, 100, "Min", German).value, 12.345f);
    EXPECT_EQ(CheckSingleEditText("12,35", std::nullopt, -100, 100, "Min", German).value, 12.35f);
    // An edit that shows one decimal: "12,3" left as shown keeps 12.345.
    EXPECT_EQ(SingleEditText(12.345f, ",", 1), "12,3");
    // Passing the same 1 as the last argument makes the check compare the text with the
    // one-decimal writing.
    EXPECT_EQ(CheckSingleEditText("12,3", 12.345f, -100, 100, "Min", German, 1).value, 12.345f);
    // With the default two decimals, 12.345 writes "12,35", so "12,3" counts as typed and is read
    // as 12.3.
    EXPECT_EQ(CheckSingleEditText("12,3", 12.345f, -100, 100, "Min", German).value, 12.3f);
}

TEST(PhoneNumberRule, AcceptsAndRefuses)
{
    struct Row {
        const char* number;
        bool allowWildcard;
        const char* error;  // nullptr: accepted
    };
    // When characters are refused, the message lists * only if wildcards are allowed.
    const char* const onlyDigits = "Phone number contains invalid characters. Only + and 0-9 is allowed.";
    // An empty number is accepted, and a lone * or several trailing * pass when wildcards are
    // allowed; a second + is refused by the + rule even with wildcards.
    const Row rows[] = {
        {"", false, nullptr},
        {"+4612345", false, nullptr},
        {"+4612*", true, nullptr},
        {"+46**", true, nullptr},
        {"*", true, nullptr},
        {"+46*12", true, "Phone number is invalid. Wildcards are only allowed at the end of the phone number."},
        {"46+12", false, "Phone number is invalid. + is only allowed as the first character."},
        {"++46", true, "Phone number is invalid. + is only allowed as the first character."},
        {"4612*", false, onlyDigits},
        {"46 12", false, onlyDigits},
        {"46-12", true, "Phone number contains invalid characters. Only +, 0-9 and * is allowed."},
    };
    for (const Row& row : rows) {
        const auto error = PhoneNumberError(row.number, row.allowWildcard);
        if (row.error)
            EXPECT_EQ(error, std::string(row.error)) << row.number;
        else
            EXPECT_FALSE(error.has_value()) << row.number << ": " << *error;
    }
}
