/*
 * Checks the text and flags a channel cell is drawn from, the slot's location hint, and how a
 * status byte maps to a status. ChannelCellContent takes a channel, which may be null, and a
 * decimal separator. ChannelCellSlot takes a channel type, module type and two numbers.
 * ChannelStatusFromCode maps a byte.
 */
#include "tool/controls/ChannelCellContent.h"
#include "tool/controls/ChannelStatus.h"

#include "model/Channel.h"
#include "model/ModuleTypes.h"
#include "model/NameDisplay.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(ChannelCellContentTest, NoChannelGivesAnEmptyCell)
{
    // A null channel gives an undeclared cell with no name and no value shown.
    const TChannelCellContent content = ChannelCellContent(nullptr, ".");
    EXPECT_FALSE(content.Declared);
    EXPECT_TRUE(content.ChannelName.empty());
    EXPECT_FALSE(content.ShowValue);
}

TEST(ChannelCellContentTest, ADeclaredCellShowsNameValueAndMeasuring)
{
    // NameDisplay is a global that ChannelCellContent reads, so it is set first; the expected
    // "Pressure [bar]" below holds for this setting.
    NameDisplay = 0;
    TChannel channel(ctVIN);
    channel.ModuleType = mtGJA;
    channel.Name1 = "Pressure";
    channel.Unit1 = "bar";
    // 12 * 256 + 128 = 3200 shows as "12.50": for this channel the low byte counts 256ths, so 128
    // adds 0.5.
    channel.MeasuredValue = 12 * 256 + 128;
    channel.Selected = true;

    const TChannelCellContent content = ChannelCellContent(&channel, ".");
    EXPECT_TRUE(content.Declared);
    EXPECT_EQ(content.ChannelName, "Pressure [bar]");
    EXPECT_EQ(content.HintName, content.ChannelName);
    EXPECT_EQ(content.Value, "12.50");
    // The user's notation: two decimals below 100 with the locale's separator.
    EXPECT_EQ(ChannelCellContent(&channel, ",").Value, "12,50");
    EXPECT_TRUE(content.HintValue.empty());
    EXPECT_EQ(content.Status, csNone);
    EXPECT_TRUE(content.ShowValue);

    // With Selected cleared the same channel still gives content, but ShowValue turns false.
    channel.Selected = false;
    EXPECT_FALSE(ChannelCellContent(&channel, ".").ShowValue);
}

TEST(ChannelCellContentTest, TheSlotGivesLocationHintAndPin)
{
    const TChannelCellSlot pin = ChannelCellSlot(ctDIN, mtNuv, 0, 5);
    EXPECT_EQ(pin.HintIndex, "Nuv-A0, Digital in F (Pin C2:6)");
    EXPECT_FALSE(pin.Internal);
    // One step further along the same module, the slot has no pin in its hint and is marked
    // Internal.
    const TChannelCellSlot internal = ChannelCellSlot(ctDIN, mtNuv, 0, 6);
    EXPECT_EQ(internal.HintIndex, "Nuv-A0, Digital in G");
    EXPECT_TRUE(internal.Internal);
}

TEST(ChannelStatusTest, StatusByteGivesTheSquaresColour)
{
    struct Case { int code; TChannelStatus status; };
    // The bytes tested lie at the edges of bands: 0–31 gives none, 32–63 an error, 64 and 100 OK,
    // 128–191 a warning, and 192–255 an error again.
    const Case cases[] = {
        {0, csNone}, {31, csNone}, {32, csError}, {63, csError},
        {64, csOK}, {100, csOK}, {128, csWarning}, {191, csWarning}, {192, csError}, {255, csError},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ChannelStatusFromCode(static_cast<uint8_t>(k.code)), k.status) << k.code;
}
