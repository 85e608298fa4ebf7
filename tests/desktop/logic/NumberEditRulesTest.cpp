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

TEST(NumberEditRules, DecimalTexts)
{
    EXPECT_EQ(ParseDecimalText("1.5"), 1.5);
    EXPECT_EQ(ParseDecimalText(" -0.25"), -0.25);
    EXPECT_EQ(ParseDecimalText("+3"), 3.0);
    EXPECT_EQ(ParseDecimalText("1e2"), 100.0);
    for (const char* bad : {"", "1,5", "abc", "inf", "nan", "1.5x", "--1", "0x10"})
        EXPECT_FALSE(ParseDecimalText(bad).has_value()) << bad;
}

TEST(NumberEditRules, IntegerRangeWithSwappedLimitsAndExactMessages)
{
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
    const auto oneAndHalf = CheckFixedEditText("1.5", min, max, "Offset");
    ASSERT_TRUE(oneAndHalf.valid);
    EXPECT_EQ(oneAndHalf.value, 384);
    EXPECT_EQ(FixedEditText(oneAndHalf.value), "1.50");

    // Rounded half to even in 1/256 units: 1/512 lies halfway between 0 and 1.
    EXPECT_EQ(CheckFixedEditText("0.001953125", min, max, "Offset").value, 0);
    EXPECT_EQ(CheckFixedEditText("0.005859375", min, max, "Offset").value, 2);

    // Beyond 32000 whatever the limits.
    const auto tooLarge = CheckFixedEditText("32001", std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "Offset");
    EXPECT_FALSE(tooLarge.valid);
    EXPECT_EQ(tooLarge.message.rfind("Offset is out of range. Must be within the range ", 0), 0u);

    const auto outside = CheckFixedEditText("10.01", 2560, 256, "Gain");
    EXPECT_FALSE(outside.valid);
    EXPECT_EQ(outside.message, "Gain is out of range. Must be within the range 1.00 - 10.00.");
    EXPECT_TRUE(CheckFixedEditText("10", 2560, 256, "Gain").valid);
    EXPECT_EQ(CheckFixedEditText("1,5", min, max, "Gain").message, "Gain is not valid.");
}

TEST(NumberEditRules, SingleValues)
{
    const auto value = CheckSingleEditText("12.345", -100, 100, "Min");
    ASSERT_TRUE(value.valid);
    EXPECT_FLOAT_EQ(value.value, 12.345f);
    EXPECT_EQ(SingleEditText(value.value), "12.35");

    EXPECT_EQ(CheckSingleEditText("-32000.5", -40000, 40000, "Min").message,
              "Min is out of range. Must be within the range -40000.00 - 40000.00.");
    EXPECT_TRUE(CheckSingleEditText("-32000", -40000, 40000, "Min").valid);
    EXPECT_EQ(CheckSingleEditText("200", 100, -100, "Max").message,
              "Max is out of range. Must be within the range -100.00 - 100.00.");
}

TEST(PhoneNumberRule, AcceptsAndRefuses)
{
    struct Row {
        const char* number;
        bool allowWildcard;
        const char* error;  // nullptr: accepted
    };
    const char* const onlyDigits = "Phone number contains invalid characters. Only + and 0-9 is allowed.";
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
