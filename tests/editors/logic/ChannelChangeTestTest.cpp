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

namespace {

// Texts the wire would cut (longer than their slots) or convert (characters
// code page 850 lacks: the euro sign, an en dash, Polish letters).
const std::string FortyCharacters = "Hydraulic pump pressure, left boom arm A";
const std::string Foreign = "\xE2\x82\xAC \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA";

// Every text a channel holds set to text: names, units, message texts and
// state names.
void SetEveryText(TChannel& channel, const std::string& text)
{
    channel.Name1 = channel.Name2 = text;
    channel.Unit1 = channel.Unit2 = text;
    for (std::string& slot : channel.Texts)
        slot = text;
    for (std::string& name : channel.StateNames)
        name = text;
}

} // namespace

TEST(ChannelChangeTest, LongAndForeignTextsCopiedAreNoChangeInEveryKind)
{
    for (const std::string& text : {FortyCharacters, Foreign, FortyCharacters + Foreign}) {
        for (uint8_t kind = 0; kind < ChannelKindCount; ++kind) {
            if (kind == ctDFIN || kind == ctPCNT)
                continue;
            TChannel channel;
            test::FillSampleChannel(channel, kind);
            SetEveryText(channel, text);
            TChannel buffer;
            buffer.Assign(channel);
            EXPECT_FALSE(ChannelEditDiffers(buffer, channel)) << ChannelKindAbbrevs[kind] << " " << text;
        }
    }
}

// The comparison is of the texts as stored: an edit past what a slot carries,
// or of a character the wire's code page lacks, is a change all the same.
TEST(ChannelChangeTest, TextEditsTheWireWouldNotShowAreChanges)
{
    struct Case {
        uint8_t kind;
        void (*edit)(TChannel&);
    };
    const Case cases[] = {
        {ctDIN, [](TChannel& c) { c.Name1 = FortyCharacters + "x"; }},
        {ctVIN, [](TChannel& c) { c.Unit2 = FortyCharacters + "x"; }},
        {ctIMSG, [](TChannel& c) { c.Texts[0] = FortyCharacters + "x"; }},
        {ctIMSG, [](TChannel& c) { c.Texts[9] = FortyCharacters + "x"; }},
        {ctCMSG, [](TChannel& c) { c.Texts[6] = FortyCharacters + "x"; }},
        {ctSSC, [](TChannel& c) { c.StateNames[2] = FortyCharacters + "x"; }},
        // The euro sign for the en dash: both are "?" on the wire.
        {ctDIN, [](TChannel& c) { c.Name2 = "\xE2\x80\x93 \xE2\x80\x93 \xC5\x81\xC3\xB3" "d\xC5\xBA"; }},
    };
    for (const Case& c : cases) {
        TChannel channel;
        test::FillSampleChannel(channel, c.kind);
        SetEveryText(channel, FortyCharacters);
        channel.Name2 = Foreign;
        TChannel buffer;
        buffer.Assign(channel);
        c.edit(buffer);
        EXPECT_TRUE(ChannelEditDiffers(buffer, channel)) << ChannelKindAbbrevs[c.kind];
    }
}
