// The layout rules of the message pages, the digital outputs' timing fields
// by module type and the unit label of an input channel.

#include "editors/messages/DOUTPropPage.h"
#include "editors/messages/MessageLayout.h"
#include "editors/regulators/ILCFuncPage.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Fills every text slot with "T" and its index, so each expectation names the slot a field shows:
// "T6" is slot 6. The bar limits are in 1/256 steps, so -2560 and 6400 read as -10.00 and 25.00,
// and 128 and 256 read as 0.50 and 1.00.
TChannel& Message(TChannel& ch)
{
    for (size_t i = 0; i < ch.Texts.size(); ++i)
        ch.Texts[i] = "T" + std::to_string(i);
    ch.ChannelRef1 = MakeChannelId(ctVIN, mtHVQ, 0, 1);
    ch.ChannelRef2 = MakeChannelId(ctFIN, mtHVQ, 0, 2);
    ch.BarGraph = true;
    ch.RightBarGraph = false;
    ch.RightPart = true;
    ch.LeftBarMin = -2560;
    ch.LeftBarMax = 6400;
    ch.RightBarMin = 128;
    ch.RightBarMax = 256;
    return ch;
}

} // namespace

TEST(MessageLayout, TextOnlyOpensRowsTwoAndThreeWithTheStoredTexts)
{
    TChannel ch(ctCMSG);
    // A second argument of true gives the text-only layout: the four lower rows are open and show
    // slots 1, 2, 4 and 5, in that order.
    const TMessageLayoutLook look = MessageLayoutLook(Message(ch), true);
    const std::array<TFieldLook, 4> rows = {TFieldLook{true, "T1"}, TFieldLook{true, "T2"}, TFieldLook{true, "T4"},
                                            TFieldLook{true, "T5"}};
    EXPECT_EQ(look.LowerRows, rows);
    // The picker, the left bar graph and "Dual channels" are locked and empty.
    EXPECT_EQ(look.Channel, (TPickerLook{false, NoChannelId}));
    EXPECT_EQ(look.LeftBarGraph, (TBoxLook{false, false}));
    EXPECT_EQ(look.Dual, (TBoxLook{false, false}));
}

TEST(MessageLayout, TextAndChannelLocksTheRowsAndShowsTheChannelAndFlags)
{
    TChannel ch(ctCMSG);
    // With false, the picker takes ChannelRef1 and both boxes take their ticks from BarGraph and
    // RightPart, which Message sets true, while every lower row comes back as a default look.
    const TMessageLayoutLook look = MessageLayoutLook(Message(ch), false);
    for (const TFieldLook& row : look.LowerRows)
        EXPECT_EQ(row, TFieldLook{});
    EXPECT_EQ(look.Channel, (TPickerLook{true, MakeChannelId(ctVIN, mtHVQ, 0, 1)}));
    EXPECT_EQ(look.LeftBarGraph, (TBoxLook{true, true}));
    EXPECT_EQ(look.Dual, (TBoxLook{true, true}));
    // The rows stay in the buffer.
    EXPECT_EQ(ch.Texts[1], "T1");
}

TEST(MessageLayout, RightPartFollowsDualChannels)
{
    TChannel ch(ctCMSG);
    Message(ch);
    // The second argument acts as the Dual channels tick. True opens slots 6 and 7, ChannelRef2
    // and a box ticked from RightBarGraph, which is false here. False gives default looks for all
    // four without changing the stored texts.
    const TRightPartLook on = RightPartLook(ch, true);
    EXPECT_EQ(on.Texts[0], (TFieldLook{true, "T6"}));
    EXPECT_EQ(on.Texts[1], (TFieldLook{true, "T7"}));
    EXPECT_EQ(on.Channel, (TPickerLook{true, MakeChannelId(ctFIN, mtHVQ, 0, 2)}));
    EXPECT_EQ(on.BarGraph, (TBoxLook{true, false}));
    const TRightPartLook off = RightPartLook(ch, false);
    EXPECT_EQ(off.Texts[0], TFieldLook{});
    EXPECT_EQ(off.Texts[1], TFieldLook{});
    EXPECT_EQ(off.Channel, TPickerLook{});
    EXPECT_EQ(off.BarGraph, TBoxLook{});
    // Off and on again: the stored texts come back.
    EXPECT_EQ(RightPartLook(ch, true).Texts[0].Text, "T6");
}

TEST(MessageLayout, BarGraphRangeShowsTwoDecimalsWhenChecked)
{
    TChannel ch(ctCMSG);
    Message(ch);
    struct Case {
        bool right, checked;
        const char* separator;
        TFieldLook min, max;
    };
    // Each case picks the left or the right range and a separator. The left pair -2560 / 256 and
    // 6400 / 256 gives -10.00 and 25.00, and the right pair 128 and 256 gives 0.50 and 1.00.
    // Unchecked, both fields are default looks.
    const Case cases[] = {
        {false, true, ".", {true, "-10.00"}, {true, "25.00"}},
        {true, true, ".", {true, "0.50"}, {true, "1.00"}},
        {true, true, ",", {true, "0,50"}, {true, "1,00"}},
        {false, false, ".", {}, {}},
        {true, false, ",", {}, {}},
    };
    for (const Case& c : cases) {
        const auto look = BarGraphRangeLook(ch, c.right, c.checked, c.separator);
        EXPECT_EQ(look[0], c.min) << c.right << c.checked;
        EXPECT_EQ(look[1], c.max) << c.right << c.checked;
    }
}

TEST(MessageLayout, TheFirstHeadingGivesWayToTheChannelBelow)
{
    // Index 0 maps to 1, while -1 and 4 pass through unchanged.
    EXPECT_EQ(MessagePickerIndex(0), 1);
    EXPECT_EQ(MessagePickerIndex(-1), -1);
    EXPECT_EQ(MessagePickerIndex(4), 4);
}

TEST(DoutTimings, OnlyTheModulesWithSoftStartAndPeakAndHold)
{
    // Checks every module type below ModuleTypeCount: only GJA2, WYK8, GJF2 and HZ2 report timing
    // fields.
    for (uint8_t type = 0; type < ModuleTypeCount; ++type) {
        const bool expected = type == mtGJA2 || type == mtWYK8 || type == mtGJF2 || type == mtHZ2;
        EXPECT_EQ(HasDoutTimings(type), expected) << int(type);
    }
}

TEST(InputUnitLabel, UnitInBracketsOrNothing)
{
    TChannel vin(ctVIN);
    vin.Unit1 = "bar";
    vin.Unit2 = "kPa";
    // Only Unit1 is bracketed and Unit2 is ignored; a null channel gives an empty label.
    EXPECT_EQ(InputUnitLabel(&vin), "[bar]");
    EXPECT_EQ(InputUnitLabel(nullptr), "");
}
