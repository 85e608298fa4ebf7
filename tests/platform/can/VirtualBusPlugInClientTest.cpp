// Programs that join our host of the virtual bus through Qt's own plug-in, as
// any program of the machine may: what they write reaches the other nodes as
// they wrote it, and they leave and join again as with the plug-in's own host.
#include "VirtualBusHostFixture.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

using test::TCanBusPeer;
using test::TPeerFrame;
using test::TPeerNode;

bool IsFrame(const TPeerFrame& frame, uint32_t id) { return frame.id == id; }

TEST_F(VirtualBusHostTest, AFrameWithTheLocalEchoFlagReachesTheOtherNodesWithItsFlag)
{
    const QString url = test::TestBusUrl(port);
    TCanBusPeer writer(url, TPeerNode::QtPlugin);
    TCanBusPeer plugIn(url, TPeerNode::QtPlugin);
    TCanBusPeer ours(url, TPeerNode::Ours);
    ASSERT_TRUE(writer.Connected() && plugIn.Connected() && ours.Connected());
    const auto probe = [](TCanBusPeer& from) { return [&from] { from.Send(TCanBusPeer::JoinProbeId, {}); }; };
    ASSERT_TRUE(plugIn.AwaitJoined(probe(writer)));
    ASSERT_TRUE(ours.AwaitJoined(probe(writer)));
    ASSERT_TRUE(writer.AwaitJoined(probe(ours)));
    const uint64_t refusedBefore = host->RefusedLines();

    // Written by the plug-in ("can0:768#L#01") and by our node alike.
    writer.SendWithLocalEcho(768, QByteArray::fromHex("01"));
    ours.SendWithLocalEcho(769, QByteArray::fromHex("0203"));
    for (TCanBusPeer* reader : {&plugIn, &ours}) {
        const auto frame = reader->AwaitFrame([](const TPeerFrame& f) { return IsFrame(f, 768); }, test::EventWaitMs);
        ASSERT_TRUE(frame) << "the plug-in's frame with local echo was not passed on";
        EXPECT_EQ(frame->data, QByteArray::fromHex("01"));
        EXPECT_TRUE(frame->localEcho);
    }
    for (TCanBusPeer* reader : {&plugIn, &writer}) {
        const auto frame = reader->AwaitFrame([](const TPeerFrame& f) { return IsFrame(f, 769); }, test::EventWaitMs);
        ASSERT_TRUE(frame) << "our node's frame with local echo was not passed on";
        EXPECT_EQ(frame->data, QByteArray::fromHex("0203"));
        EXPECT_TRUE(frame->localEcho);
    }
    EXPECT_EQ(host->RefusedLines(), refusedBefore);
}

TEST_F(VirtualBusHostTest, APlugInClientThatLeavesReachesItsUnconnectedStateGivesItsPlaceBackAndJoinsAgain)
{
    const QString url = test::TestBusUrl(port);
    TCanBusPeer client(url, TPeerNode::QtPlugin);
    TCanBusPeer ours(url, TPeerNode::Ours);
    ASSERT_TRUE(client.Connected() && ours.Connected());
    ASSERT_TRUE(test::WaitUntil([&] { return host->Nodes() == 2; }));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(client.AwaitJoined([&] { ours.Send(TCanBusPeer::JoinProbeId, {}); }));
        ASSERT_TRUE(ours.AwaitJoined([&] { client.Send(TCanBusPeer::JoinProbeId, {}); }));
        ASSERT_TRUE(client.Leave(test::EventWaitMs)) << "disconnectDevice() did not reach the unconnected state";
        EXPECT_TRUE(test::WaitUntil([&] { return host->Nodes() == 1; })) << "its place is still taken";
        ASSERT_TRUE(client.JoinAgain(test::EventWaitMs));
    }
}

} // namespace
} // namespace vexa
