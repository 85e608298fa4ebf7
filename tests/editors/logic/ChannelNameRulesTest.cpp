// The language-2 name and unit rules of the channel editor.

#include "editors/ChannelNameRules.h"
#include "model/Channel.h"
#include "model/ChannelMsg.h"
#include "model/IDPMsg.h"
#include "model/ModuleTypes.h"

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

// A name as long as the editor lets one be typed travels to the master and
// back unchanged: the limit is the message's slot, not more.
TEST(ChannelNameLimits, LongestNamesAndUnitsReadBackEqual)
{
    TChannel channel(ctMAC);
    channel.SetId(MakeChannelId(ctMAC, mtHVQ, 0, 0));
    channel.Name1 = std::string(ChannelNameMaxLength - 1, 'n') + "\xC3\xA4";
    channel.Name2 = std::string(ChannelNameMaxLength, 'm');
    channel.Unit1 = std::string(ChannelUnitMaxLength - 1, 'u') + "\xC3\xB6";
    channel.Unit2 = std::string(ChannelUnitMaxLength, 'v');
    TChannel back(ctMAC);
    ReadChannelMsg(back, CreateChannelMsg(channel));
    EXPECT_EQ(back.Name1, channel.Name1);
    EXPECT_EQ(back.Name2, channel.Name2);
    EXPECT_EQ(back.Unit1, channel.Unit1);
    EXPECT_EQ(back.Unit2, channel.Unit2);
    // One character more would be cut on the way.
    channel.Name2 += "x";
    ReadChannelMsg(back, CreateChannelMsg(channel));
    EXPECT_NE(back.Name2, channel.Name2);
}
