/*
 * Checks the default value range that DefaultGraphScale picks for a channel, and that
 * ApplyDefaultGraphScale writes such a range only into a channel whose graph range is empty. The
 * range depends on the channel's kind and, for ctMDGN, also on its first unit. Each check builds a
 * TChannel directly, sets the fields the function reads and compares the range bounds exactly.
 */
#include "tool/graph/DefaultGraphScale.h"

#include "model/Channel.h"
#include "model/ChannelKinds.h"

#include <gtest/gtest.h>

using namespace vexa;

TEST(DefaultGraphScale, KindsAndUnits)
{
    // One row per kind and unit. ctMDGN appears four times with different units, so for that kind
    // the unit alone selects the range.
    const struct {
        uint8_t kind;
        const char* unit;
        float min, max;
    } cases[] = {
        {ctDAC, "", -100, 100}, {ctMAC, "", -1000, 1000}, {ctDIN, "", -3, 3},   {ctSMSOUT, "", -3, 3},
        {ctIMSG, "", -1, 6},    {ctSSC, "", -1, 9},       {ctMSC, "", 0, 5},    {ctECNT, "", 0, 10},
        {ctHCNT, "", 0, 1000},  {ctMEM, "", 0, 100},      {ctJDGN, "", -2, 32}, {ctMDGN, "%", 0, 125},
        {ctMDGN, "V", 0, 42},   {ctMDGN, "\xC2\xB0" "C", -30, 130},           {ctMDGN, "A", 0, 100},
        {ctJDOUT, "", 0, 100},
    };
    for (const auto& c : cases) {
        TChannel channel(c.kind);
        // Unit1 is set before the call because the ctMDGN rows differ only in it.
        channel.Unit1 = c.unit;
        const TValueRange range = DefaultGraphScale(channel);
        // The message names the kind's abbreviation and the unit, so a failing row can be found in
        // the table.
        EXPECT_EQ(range.VMin, c.min) << ChannelKindAbbrevs[c.kind] << " " << c.unit;
        EXPECT_EQ(range.VMax, c.max) << ChannelKindAbbrevs[c.kind] << " " << c.unit;
    }
}

TEST(DefaultGraphScale, ScaledKindsAndOnlyEmptyScalesAreWritten)
{
    TChannel vin(ctVIN);
    vin.ScaledMin = 0;
    vin.ScaledMax = 1280;
    // GraphMin equal to GraphMax counts as an empty range, so a default is written and the call
    // returns true.
    vin.GraphMin = vin.GraphMax = 0;
    EXPECT_TRUE(ApplyDefaultGraphScale(vin));
    EXPECT_EQ(vin.GraphMin, 0);
    EXPECT_EQ(vin.GraphMax, 5);

    TChannel fin(ctFIN);
    fin.ScaledMin = 512;
    fin.ScaledMax = 2560;
    fin.GraphMin = 3;
    fin.GraphMax = 2; // not above the minimum: empty
    EXPECT_TRUE(ApplyDefaultGraphScale(fin));
    EXPECT_EQ(fin.GraphMin, 0);
    EXPECT_EQ(fin.GraphMax, 10);

    // A range of -1 .. 1 has its maximum above its minimum, so it is kept and the call returns
    // false.
    TChannel kept(ctVIN);
    kept.GraphMin = -1;
    kept.GraphMax = 1;
    EXPECT_FALSE(ApplyDefaultGraphScale(kept));
    EXPECT_EQ(kept.GraphMin, -1);
    EXPECT_EQ(kept.GraphMax, 1);
}
