// vexa_can_peer hosting the bus, as run-vexasim.sh --virtual starts it, with
// a second vexa_can_peer on it as a node: whatever another connection writes
// that no node of the plug-in would, both programs run on, the host's frames
// reach the node, and the host's memory stays bounded.
#include "CanBusPeer.h"
#include "CanPeerProgram.h"
#include "ProcessMemory.h"
#include "VirtualBusLines.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vexa {
namespace {

using test::TCanPeerProgram;

constexpr uint32_t HostFrameId = 5;

QStringList HostArguments(const QString& url)
{
    return {QStringLiteral("--bus"), url, QStringLiteral("--send"), QStringLiteral("5:01"),
            QStringLiteral("--every"), QStringLiteral("20"), QStringLiteral("--quiet")};
}

TEST(CanPeerProgramHostingTheBus, AHostileWriteEndsNeitherProgramAndFramesFlowOn)
{
    const quint16 port = test::FreeTcpPort();
    const QString url = test::TestBusUrl(port);
    TCanPeerProgram host(QStringLiteral(VEXA_CAN_PEER_PROGRAM), HostArguments(url));
    ASSERT_TRUE(host.AwaitReady());
    TCanPeerProgram node(QStringLiteral(VEXA_CAN_PEER_PROGRAM), {QStringLiteral("--bus"), url});
    ASSERT_TRUE(node.AwaitReady());
    ASSERT_TRUE(node.AwaitFrame(HostFrameId, 5000));
    for (const test::THostileBusWrite& hostile : test::HostileBusWrites()) {
        SCOPED_TRACE(hostile.name);
        EXPECT_TRUE(test::WriteAsHostileNode(port, hostile.bytes));
        EXPECT_TRUE(node.AwaitFrame(HostFrameId));
        EXPECT_TRUE(host.Running());
        EXPECT_TRUE(node.Running());
    }
}

TEST(CanPeerProgramHostingTheBus, AnEndlessLineHoldsNoMemoryOfTheHost)
{
    const quint16 port = test::FreeTcpPort();
    TCanPeerProgram host(QStringLiteral(VEXA_CAN_PEER_PROGRAM), HostArguments(test::TestBusUrl(port)));
    ASSERT_TRUE(host.AwaitReady());
    const long before = test::ResidentKiB(host.Process().processId());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("connect:can0\ncan0:");
    // Each write returns once the bytes are in the socket's buffers, which
    // hold a few MiB: by the last one the host has read nearly all of them.
    const QByteArray piece(1 << 20, '7');
    for (int mib = 0; mib < 64 && host.Running(); ++mib) {
        socket.write(piece);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(5000)) {
        }
    }
    const long after = test::ResidentKiB(host.Process().processId());
    EXPECT_LT(after - before, 16 * 1024) << "KiB more after 64 MiB without a newline";
    EXPECT_TRUE(host.Running());
}

} // namespace
} // namespace vexa
