// The channel editor's change test: what a transfer carries and what the
// editor's pages write.

#include "editors/ChannelChangeTest.h"
#include "model/Channel.h"

#include "ChannelSamples.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

struct Pair {
    TChannel channel, buffer;
    explicit Pair(uint8_t kind)
    {
        test::FillSampleChannel(channel, kind);
        buffer.Assign(channel);
    }
};

} // namespace

TEST(ChannelChangeTest, ACopyOfEveryKindIsNoChange)
{
    for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
        if (kind == ctDFIN || kind == ctPCNT)
            continue;
        Pair pair(kind);
        EXPECT_FALSE(ChannelEditDiffers(pair.buffer, pair.channel)) << ChannelKindAbbrevs[kind];
    }
}

TEST(ChannelChangeTest, EveryFieldTheCommonPageWritesCounts)
{
    struct Case {
        uint8_t kind;
        void (*edit)(TChannel&);
    };
    const Case cases[] = {
        {ctDIN, [](TChannel& c) { c.Name1 = "Other"; }},
        {ctDIN, [](TChannel& c) { c.Name2 = "Other"; }},
        {ctDIN, [](TChannel& c) { c.Simulated = !c.Simulated; }},
        {ctJLIC, [](TChannel& c) { c.SimValue = 1; }},
        {ctELD, [](TChannel& c) { c.Filter = 99; }},
        {ctJDGN, [](TChannel& c) { c.Spn = 2147483647u; }},
        // A position channel's message carries no units, yet the editor writes them.
        {ctEPOS, [](TChannel& c) { c.Unit1 = "mm"; }},
        {ctMAC, [](TChannel& c) { c.Unit2 = "x"; }},
        {ctIDC, [](TChannel& c) { c.Toggle = !c.Toggle; }},
        {ctIDC, [](TChannel& c) { c.DelayOff = 1; }},
        {ctALRM, [](TChannel& c) { c.DelayOn = 32000; }},
        {ctECNT, [](TChannel& c) { c.StoreValue = !c.StoreValue; }},
        {ctECNT, [](TChannel& c) { c.Adjustable[0] = !c.Adjustable[0]; }},
        {ctHCNT, [](TChannel& c) { c.Adjustable[0] = !c.Adjustable[0]; }},
        {ctSSC, [](TChannel& c) { c.StateNames[6] = "Parking"; }},
        {ctMSC, [](TChannel& c) { c.ChannelRef1 = -1; }},
        {ctELOG, [](TChannel& c) { c.ChannelRef2 = -1; }},
        {ctALRM, [](TChannel& c) { c.List(0, oltBlocking).Combine ^= 1; }},
        {ctSSC, [](TChannel& c) { c.List(5, oltLocking).Objects.clear(); }},
    };
    for (const Case& c : cases) {
        Pair pair(c.kind);
        c.edit(pair.buffer);
        EXPECT_TRUE(ChannelEditDiffers(pair.buffer, pair.channel)) << ChannelKindAbbrevs[c.kind];
    }
}

TEST(ChannelChangeTest, LiveValuesAreNoEdit)
{
    Pair pair(ctEPOS);
    pair.channel.MeasuredInt = 1234;
    pair.channel.MeasuredStatus = 0;
    EXPECT_FALSE(ChannelEditDiffers(pair.buffer, pair.channel));
}
