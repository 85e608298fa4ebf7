// vexa_can_peer joining a virtual bus that another process hosts (that
// process took the port first): whatever the host writes in place of a frame,
// the program runs on, notes the connection's first refused line and their
// number when the connection ends on its standard error, and frames flow on
// both ways.
#include "CanPeerProgram.h"
#include "ForeignBusHost.h"
#include "ProcessMemory.h"
#include "VirtualBusLines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace vexa {
namespace {

using namespace std::chrono_literals;
using test::TCanPeerProgram;

constexpr uint32_t HostFrameId = 77;
const QByteArray HostFrame = "77##01\n";
const QByteArray PeerFrame = "5##01";

QStringList PeerArguments(const QString& url)
{
    return {QStringLiteral("--bus"), url, QStringLiteral("--send"), QStringLiteral("5:01"),
            QStringLiteral("--every"), QStringLiteral("20")};
}

// Frames flow both ways between the host and the program.
void ExpectFramesFlow(test::TForeignBusHost& host, TCanPeerProgram& peer)
{
    // The host's frame, until the program prints it after the call.
    bool printed = false;
    for (int i = 0; i < 20 && !printed; ++i) {
        host.WriteToNodes(HostFrame);
        printed = peer.AwaitFrame(HostFrameId, 100);
    }
    EXPECT_TRUE(printed);
    EXPECT_TRUE(host.AwaitFrame(PeerFrame, 2000, host.FrameCount()));
    EXPECT_TRUE(peer.Running());
}

// A host of another process and the program on its bus.
class CanPeerProgramJoiningABus : public ::testing::Test {
protected:
    // Starts the program on the host's bus; true once it is ready and the
    // host's one node.
    bool Join(const QStringList& moreArguments = {})
    {
        peer = std::make_unique<TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                                                 PeerArguments(host.Url()) + moreArguments);
        return peer->AwaitReady() && host.AwaitNodes(1);
    }

    test::TForeignBusHost host;
    std::unique_ptr<TCanPeerProgram> peer;
};

TEST_F(CanPeerProgramJoiningABus, AMalformedLineOfTheHostIsRefusedAndNotedOnceAndFramesFlowOn)
{
    ASSERT_TRUE(Join());
    ExpectFramesFlow(host, *peer);
    const std::vector<test::THostileBusWrite> writes = test::HostileHostWrites();
    for (const test::THostileBusWrite& hostile : writes) {
        SCOPED_TRACE(hostile.name);
        host.WriteToNodes(hostile.bytes);
        ExpectFramesFlow(host, *peer);
    }
    EXPECT_EQ(peer->ErrorOutput().count("refused: \""), 1) << peer->ErrorOutput().toStdString();

    // A line that the end of the connection cuts is refused too; the number of
    // the connection's refused lines is noted when it ends.
    host.WriteToNodesAndClose("291##01");
    const QByteArray count = QByteArray::number(qsizetype(writes.size()) + 1) + " lines from the host 127.0.0.1:" +
                             QByteArray::number(host.Port()) + " refused";
    EXPECT_TRUE(peer->AwaitErrorOutput(count)) << peer->ErrorOutput().toStdString();
    EXPECT_TRUE(peer->Running());
}

TEST_F(CanPeerProgramJoiningABus, AnEndlessLineOfTheHostHoldsNoMemory)
{
    ASSERT_TRUE(Join());
    ExpectFramesFlow(host, *peer);
    const long before = test::ResidentKiB(peer->Process().processId());
    host.WriteToNodes(QByteArray(64 << 20, '7') + '\n');
    ASSERT_TRUE(host.AwaitSent(60000));
    const long after = test::ResidentKiB(peer->Process().processId());
    EXPECT_LT(after - before, 16 * 1024) << "KiB more after 64 MiB without a newline";
    ExpectFramesFlow(host, *peer);
    EXPECT_EQ(peer->ErrorOutput().count("refused: \""), 1) << peer->ErrorOutput().toStdString();
}

TEST_F(CanPeerProgramJoiningABus, AFloodOfTheHostHoldsNoMemory)
{
    ASSERT_TRUE(Join({QStringLiteral("--quiet")}));
    ASSERT_TRUE(host.AwaitFrame(PeerFrame, 2000));
    const long before = test::ResidentKiB(peer->Process().processId());
    QByteArray burst;
    for (int i = 0; i < 100000; ++i)
        burst += "1000##0102030405060708\n";
    for (int i = 0; i < 20 && peer->Running(); ++i) {
        host.WriteToNodes(burst);
        ASSERT_TRUE(host.AwaitSent(30000));
    }
    const long after = test::ResidentKiB(peer->Process().processId());
    EXPECT_LT(after - before, 32 * 1024) << "KiB more after two million frames";
    EXPECT_TRUE(host.AwaitFrame(PeerFrame, 2000, host.FrameCount()));
    EXPECT_TRUE(peer->Running());
}

} // namespace
} // namespace vexa
