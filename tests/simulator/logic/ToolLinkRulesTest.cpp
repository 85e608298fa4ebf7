// The rules of the simulator's side of the tool link: the file notice's parts
// and the channel that "Update VEXAdevelop" asks the tool to show.
#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"
#include "simulator/ToolLinkRules.h"

#include <gtest/gtest.h>

#include <set>

using namespace vexa;
using namespace vexa::sim;

TEST(FileNotice, SplitsAtTheFirstBar)
{
    const auto notice = ParseFileNotice(QByteArray("/home/ann/.cache/VEXA/backup.idt|/home/ann/Crane|2.idt"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->File, QStringLiteral("/home/ann/.cache/VEXA/backup.idt"));
    EXPECT_EQ(notice->Document, QStringLiteral("/home/ann/Crane|2.idt"));
    EXPECT_FALSE(notice->IsError());

    const auto error =
        ParseFileNotice(QByteArray("*ERROR*|General protection fault no $ffffe301.\rSystem will shut down."));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->IsError());
    EXPECT_EQ(error->Document, QStringLiteral("General protection fault no $ffffe301.\rSystem will shut down."));
    // The mark is compared with its case.
    EXPECT_FALSE(ParseFileNotice(QByteArray("*error*|x"))->IsError());
    // Without a bar there is nothing to load.
    EXPECT_FALSE(ParseFileNotice(QByteArray("/tmp/backup.idt")));
    EXPECT_FALSE(ParseFileNotice(QByteArray()));
}

TEST(FocusedChannel, PairsFallBackToTheirSecondChannel)
{
    const TChannelId coutPair = MakeChannelId(ctCOUT, mtGJA, 0, 2);
    const TChannelId doutPair = MakeChannelId(ctDOUT, mtGJE, 1, 4);
    const TChannelId alarmPair = MakeChannelId(ctALRM, mtWYK8, 0, 0);
    const TChannelId vin = MakeChannelId(ctVIN, mtGJA, 0, 3);
    const std::set<TChannelId> held = {coutPair + 1, doutPair, vin};
    const auto holds = [&](TChannelId id) { return held.count(id) != 0; };

    struct Case {
        TChannelId tag;
        TChannelId expected;
    };
    const Case cases[] = {
        {0, NoChannelId},                     // no tag
        {vin, vin},                           // any other kind as it is
        {MakeChannelId(ctVIN, mtGJA, 0, 5), MakeChannelId(ctVIN, mtGJA, 0, 5)}, // even when missing
        {coutPair, coutPair + 1},             // only the second of the pair
        {doutPair, doutPair},                 // the first exists
        {alarmPair, alarmPair + 1},           // neither: the second is asked for
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusedChannelOfTag(c.tag, holds), c.expected) << std::hex << c.tag;
}
