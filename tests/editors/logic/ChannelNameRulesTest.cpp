// The language-2 name and unit rules of the channel editor.

#include "editors/ChannelNameRules.h"

#include <gtest/gtest.h>

using namespace vexa;

struct NameCase {
    const char* typed1;
    const char* typed2;
    const char* stored1;
    const char* tag;
    const char* expected;
};

class SecondNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SecondNameTest, TakesTheNewNameOnlyWhileLanguageTwoHasNoneOfItsOwn)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(SecondNameToStore(c.typed1, c.typed2, c.stored1, c.tag), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondNameTest,
                         ::testing::Values(NameCase{"Pump", "", "", "DIN A", "Pump"},
                                           NameCase{"Pump", "DIN A", "", "DIN A", "Pump"},
                                           NameCase{"Pump", "Pumpe", "", "DIN A", "Pumpe"},
                                           NameCase{"Pump", "", "Pump", "DIN A", ""},
                                           NameCase{"Pump", "DIN A", "Pump", "DIN A", "DIN A"}));

TEST(SecondUnit, TakesTheNewUnitOnlyIntoAnEmptyEdit)
{
    EXPECT_EQ(SecondUnitToStore("bar", "", "kPa"), "bar");
    EXPECT_EQ(SecondUnitToStore("bar", "psi", "kPa"), "psi");
    EXPECT_EQ(SecondUnitToStore("bar", "", "bar"), "");
}
