// What a channel picker lists and where a selection settles.

#include "editors/ChannelPickerItems.h"
#include "editors/EditorKindSets.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Gives the channel a kind, a number on an mtHVQ module and a language-1 name, then hands
// ownership to the application. The tests below expect the application to reorder these channels
// by its own display order, not by the order they were added.
void AddChannel(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->ModuleType = mtHVQ;
    channel->Number = number;
    channel->Name1 = name;
    appl.AddChannel(std::move(channel));
}

using Kind = TPickerItemKind;

} // namespace

TEST(ChannelPickerItems, ExtrasFirstThenOneHeadingPerKindInTheApplicationsOrder)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    AddChannel(appl, ctDOUT, 0, "Lamp");
    AddChannel(appl, ctDIN, 1, "Door");
    AddChannel(appl, ctDIN, 0, "Key");
    AddChannel(appl, ctVIN, 0, "Pressure");

    // The "True" extra comes first. DigitalKinds drops the VIN "Pressure", which leaves 1 extra,
    // the DIN heading, 2 DIN channels, the DOUT heading and 1 DOUT channel: 6 items. "Key" (number
    // 0) comes before "Door" (number 1) even though it was added after it.
    const auto items = ChannelPickerItems(appl, DigitalKinds, {"True"});
    // The application keeps its channels in display order: inputs before outputs.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], (TPickerItem{Kind::Extra, "True", NoChannelId, ctNone}));
    EXPECT_EQ(items[1], (TPickerItem{Kind::Heading, ChannelKindNames[ctDIN], NoChannelId, ctDIN}));
    EXPECT_EQ(items[2].Text, "Key");
    EXPECT_EQ(items[2].Id, MakeChannelId(ctDIN, mtHVQ, 0, 0));
    EXPECT_EQ(items[3].Text, "Door");
    EXPECT_EQ(items[4], (TPickerItem{Kind::Heading, ChannelKindNames[ctDOUT], NoChannelId, ctDOUT}));
    EXPECT_EQ(items[5].Kind, Kind::Channel);
    EXPECT_EQ(items[5].Text, "Lamp");
}

TEST(ChannelPickerItems, KindsOutsideTheSetAreLeftOut)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    AddChannel(appl, ctVIN, 0, "Pressure");
    // ParameterKinds leaves out the only channel, so no heading is written either, and with no
    // extras the list is empty. AllKinds gives "None", the VIN heading and "Pressure": 3 items.
    EXPECT_TRUE(ChannelPickerItems(appl, ParameterKinds, {}).empty());
    EXPECT_EQ(ChannelPickerItems(appl, AllKinds, {"None"}).size(), 3u);
}

TEST(EditorKindSets, CountsOfTheSets)
{
    // std::popcount accepts only unsigned integers, so each set is a bit mask and its count is the
    // number of channel kinds it admits.
    auto count = [](TChannelKindSet set) { return std::popcount(set); };
    EXPECT_EQ(count(AnalogKinds), 23);
    EXPECT_EQ(count(DigitalKinds), 11);
    EXPECT_EQ(count(AllKinds), 39);
    EXPECT_EQ(count(ILCInputKinds), 16);
    EXPECT_EQ(count(J1939OutputInputKinds), 26);
    // Even AllKinds does not contain ctNone, so "no kind" is never in a set.
    EXPECT_FALSE(InKindSet(AllKinds, ctNone));
}

// One settle case: the kinds of the picker's items, the index just moved to, the index selected
// before (-1 for none) and the index the selection must end on.
struct SettleCase {
    const char* name;
    std::vector<Kind> list;
    int newIndex;
    int lastIndex;
    int expected;
};

class SettlePickerIndexTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettlePickerIndexTest, LandsOnAChoice)
{
    const SettleCase& c = GetParam();
    std::vector<TPickerItem> items;
    for (Kind kind : c.list)
        items.push_back({kind, "x", kind == Kind::Channel ? 1 : NoChannelId, ctDIN});
    EXPECT_EQ(SettlePickerIndex(items, c.newIndex, c.lastIndex), c.expected);
}

// Index 0 is an extra, 1 and 3 are headings, 2 and 4 are channels. Moving from 2 to 3 goes down,
// so the heading is skipped to 4. Moving from 4 to 3 goes up, to 2. Moving from 2 to 1 hits the
// first heading and carries on up to the extra at 0.
const std::vector<Kind> Grouped = {Kind::Extra, Kind::Heading, Kind::Channel, Kind::Heading, Kind::Channel};

INSTANTIATE_TEST_SUITE_P(
    Cases, SettlePickerIndexTest,
    ::testing::Values(SettleCase{"ChannelStays", Grouped, 2, 0, 2},
                      SettleCase{"DownOntoHeadingGoesBelow", Grouped, 3, 2, 4},
                      SettleCase{"UpOntoHeadingGoesAbove", Grouped, 3, 4, 2},
                      SettleCase{"UpOntoFirstHeadingGoesToTheExtra", Grouped, 1, 2, 0},
                      SettleCase{"HeadingAtTheTopLeadsToItemOne",
                                 {Kind::Heading, Kind::Channel, Kind::Channel}, 0, 1, 1},
                      SettleCase{"HeadingAtTheTopFromNoSelection", {Kind::Heading, Kind::Channel}, 0, -1, 1},
                      SettleCase{"LoneHeadingGivesNoSelection", {Kind::Heading}, 0, -1, -1},
                      SettleCase{"DownPastTheEndStaysInside", {Kind::Channel, Kind::Heading}, 1, 0, 0},
                      SettleCase{"IndexPastTheEnd", {Kind::Channel}, 5, 0, 0},
                      SettleCase{"NoSelection", {Kind::Channel}, -1, 0, -1}),
    [](const ::testing::TestParamInfo<SettleCase>& info) { return std::string(info.param.name); });

TEST(ChannelPickerItems, FirstChannelAndLookup)
{
    // FirstChannelIndex skips the heading and returns 1. PickerIndexOf finds id 7 there, but
    // neither an unknown id nor NoChannelId matches, so a heading's placeholder id is never found.
    std::vector<TPickerItem> items = {{Kind::Heading, "DIN", NoChannelId, ctDIN}, {Kind::Channel, "A", 7, ctDIN}};
    EXPECT_EQ(FirstChannelIndex(items), 1);
    EXPECT_EQ(PickerIndexOf(items, 7), 1);
    EXPECT_EQ(PickerIndexOf(items, 8), -1);
    EXPECT_EQ(PickerIndexOf(items, NoChannelId), -1);
    // An extra is not a channel, so a list of extras alone has no first channel.
    EXPECT_EQ(FirstChannelIndex({{Kind::Extra, "True", NoChannelId, ctNone}}), -1);
}
