// Our host of the virtual bus, on the CAN driver thread as the programs host
// it, with nodes that speak the bus's lines over TCP directly: it passes on
// only well-formed frames, to the other nodes of their channel, and stays
// within bounded memory for the whole bus whatever its nodes write or fail to
// read, however many they are.
#include "ProcessMemory.h"
#include "VirtualBusHostFixture.h"
#include "VirtualBusLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vexa {
namespace {

using namespace std::chrono_literals;

TEST_F(VirtualBusHostTest, OnlyWellFormedFramesPassToTheOtherNodesOfTheirChannel)
{
    TRawNode writer(port, "connect:can0\n");
    TRawNode reader0(port, "connect:can0\n");
    TRawNode reader1(port, "connect:can1\n");
    TRawNode reader9(port, "connect:can9\n");
    ASSERT_TRUE(writer.Connected() && reader0.Connected() && reader1.Connected() && reader9.Connected());
    ASSERT_TRUE(AwaitJoined(writer, reader0));
    writer.Read(50);

    // A refused line after every frame: each hostile write that ends its line.
    std::vector<QByteArray> refused;
    for (const test::THostileBusWrite& hostile : test::HostileBusWrites())
        if (hostile.bytes.endsWith('\n'))
            refused.push_back(hostile.bytes);
    QByteArray written;
    QByteArray expected[VirtualBusChannels];
    uint64_t refusedLines = 0;
    for (const test::TWellFormedBusLine& line : test::WellFormedBusLines()) {
        if (QByteArray(line.frame).isEmpty())
            continue;  // connect and disconnect are the writer's own
        written += QByteArray(line.line) + "\n";
        expected[line.channel] += QByteArray(line.frame) + "\n";
        written += refused[refusedLines++ % refused.size()];
    }
    written += "can0:2041##\n";
    expected[0] += "2041##\n";
    const uint64_t refusedBefore = host->RefusedLines();
    writer.Write(written);

    EXPECT_EQ(reader0.Read(test::EventWaitMs, "2041##\n"), expected[0]);
    // Until what is expected came (and a little longer where nothing is).
    EXPECT_EQ(reader1.Read(expected[1].isEmpty() ? 200 : test::EventWaitMs, expected[1]), expected[1]);
    EXPECT_EQ(reader9.Read(expected[9].isEmpty() ? 200 : test::EventWaitMs, expected[9]), expected[9]);
    EXPECT_EQ(writer.Read(200), QByteArray()) << "no frame goes back to its writer";
    EXPECT_EQ(host->RefusedLines() - refusedBefore, refusedLines);
}

TEST_F(VirtualBusHostTest, ANodeThatLeavesItsChannelHasItsConnectionEndedAndWhatFollowsIsNotTaken)
{
    TRawNode writer(port, "connect:can0\n");
    TRawNode leaving(port, "connect:can0\n");
    ASSERT_TRUE(AwaitJoined(leaving, writer));
    ASSERT_TRUE(AwaitJoined(writer, leaving));
    const uint64_t refusedBefore = host->RefusedLines();
    leaving.Write("disconnect:can0\ncan0:1##\ncan0:garbage\n");
    EXPECT_TRUE(leaving.Socket().state() == QAbstractSocket::UnconnectedState ||
                leaving.Socket().waitForDisconnected(test::EventWaitMs))
        << "the host ends the connection of a node that leaves its channel";
    EXPECT_TRUE(test::WaitUntil([&] { return host->Nodes() == 1; }));
    EXPECT_FALSE(writer.Read(300).split('\n').contains("1##")) << "a frame after the leave is not passed on";
    EXPECT_EQ(host->RefusedLines(), refusedBefore);

    // The same program joins again on a new connection.
    TRawNode again(port, "connect:can0\n");
    ASSERT_TRUE(AwaitJoined(writer, again));
    ASSERT_TRUE(AwaitJoined(again, writer));
}

TEST_F(VirtualBusHostTest, EachHostileWriteIsRefusedAndFramesFlowOn)
{
    TRawNode writer(port, "connect:can0\n");
    TRawNode reader(port, "connect:can0\n");
    ASSERT_TRUE(AwaitJoined(writer, reader));
    for (const test::THostileBusWrite& hostile : test::HostileBusWrites()) {
        SCOPED_TRACE(hostile.name);
        const uint64_t refusedBefore = host->RefusedLines();
        ASSERT_TRUE(test::WriteAsHostileNode(port, hostile.bytes));
        writer.Write("can0:7##01\n");
        EXPECT_EQ(reader.Read(test::EventWaitMs, "7##01\n"), QByteArray("7##01\n"));
        test::WaitUntil([&] { return host->RefusedLines() != refusedBefore; });
        EXPECT_EQ(host->RefusedLines(), refusedBefore + 1);
    }
}

TEST_F(VirtualBusHostTest, AnEndlessLineHoldsNoMemoryAndTheNextLinePasses)
{
    TRawNode writer(port, "connect:can0\n");
    TRawNode reader(port, "connect:can0\n");
    ASSERT_TRUE(AwaitJoined(writer, reader));
    const long before = test::ResidentKiB();
    const QByteArray piece(1 << 20, 'z');
    // Each write returns once the bytes are in the socket's buffers, which
    // hold a few MiB: by the last one the host has read nearly all of them.
    for (int mib = 0; mib < 64; ++mib)
        writer.Write(piece);
    const long after = test::ResidentKiB();
    EXPECT_LT(after - before, 16 * 1024) << "KiB more after 64 MiB without a newline";
    writer.Write("\ncan0:8##02\n");
    EXPECT_EQ(reader.Read(test::EventWaitMs, "8##02\n"), QByteArray("8##02\n"));
    EXPECT_EQ(host->RefusedLines(), 1u);
}

TEST_F(VirtualBusHostTest, RefusedLinesAreCountedAndNotedTwicePerConnection)
{
    {
        TRawNode hostile(port, "connect:can0\n");
        QByteArray lines;
        for (int i = 0; i < 1000; ++i)
            lines += "can0:garbage\n";
        hostile.Write(lines);
    }
    ASSERT_TRUE(test::WaitUntil([&] { return Notes().size() >= 2; }));
    // No third note.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(host->RefusedLines(), 1000u);
    const std::vector<QString> notes = Notes();
    ASSERT_EQ(notes.size(), 2u);
    const QString prefix = QStringLiteral("virtual CAN bus %1: ").arg(port);
    EXPECT_TRUE(notes[0].startsWith(prefix + QStringLiteral("a line not of the bus's form from 127.0.0.1:")))
        << notes[0].toStdString();
    EXPECT_TRUE(notes[0].endsWith(QStringLiteral("refused: \"can0:garbage\"; further refused lines of that node are "
                                                 "counted")))
        << notes[0].toStdString();
    EXPECT_TRUE(notes[1].startsWith(prefix + QStringLiteral("1000 lines from 127.0.0.1:"))) << notes[1].toStdString();
    EXPECT_TRUE(notes[1].endsWith(QStringLiteral(" refused"))) << notes[1].toStdString();
}

TEST_F(VirtualBusHostTest, ANoteShowsBinaryBytesEscapedALongLineCutAndAnyTextAsItIs)
{
    ASSERT_TRUE(test::WriteAsHostileNode(port, QByteArray("can0:\x01\xff\\#\n", 10)));
    ASSERT_TRUE(test::WriteAsHostileNode(port, QByteArray(100, 'q') + "\n"));
    ASSERT_TRUE(test::WriteAsHostileNode(port, "can0:%1%2\n"));
    test::WaitUntil([&] { return Notes().size() >= 3; });
    const std::vector<QString> notes = Notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("\"can0:\\x01\\xff\\x5c#\""))) << notes[0].toStdString();
    EXPECT_TRUE(notes[1].contains(QStringLiteral("\"") + QString(40, QLatin1Char('q')) + QStringLiteral("...\"")))
        << notes[1].toStdString();
    EXPECT_TRUE(notes[2].contains(QStringLiteral("refused: \"can0:%1%2\"; further"))) << notes[2].toStdString();
}

TEST_F(VirtualBusHostTest, ANodeThatDoesNotReadHasItsFramesDroppedNotHeld)
{
    TRawNode writer(port, "connect:can0\n");
    TRawNode idle(port, "connect:can0\n");
    ASSERT_TRUE(AwaitJoined(writer, idle));
    idle.Socket().setReadBufferSize(1);
    const long before = test::ResidentKiB();
    QByteArray burst;
    for (int i = 0; i < 100000; ++i)
        burst += "can0:2047##0102030405060708\n";
    for (int i = 0; i < 10 && host->DroppedFrames() == 0; ++i)
        writer.Write(burst);
    EXPECT_TRUE(test::WaitUntil([&] { return host->DroppedFrames() > 0; }));
    EXPECT_LT(test::ResidentKiB() - before, 64 * 1024) << "KiB more";
    // A node that reads gets the frames written after it joined.
    TRawNode reader(port, "connect:can0\n");
    ASSERT_TRUE(AwaitJoined(writer, reader));
}

TEST_F(VirtualBusHostTest, SilentNodesAndAFastSenderHoldNoMoreThanTheBusBudgetAndReadingNodesAreServed)
{
    // Several hundred nodes that join first and never read a byte: they take
    // no room from the well-behaved nodes that join after them.
    constexpr int Silent = 300;
    std::vector<int> silent;
    for (int i = 0; i < Silent; ++i)
        silent.push_back(test::JoinBusAsPlainNode(port, 4096));
    ASSERT_TRUE(test::WaitUntil([&] { return host->Nodes() >= Silent; }, 10000));

    // A sender that never stops and a node that reads all the time.
    const int sender = test::JoinBusAsPlainNode(port);
    ASSERT_GE(sender, 0);
    TReadingNode reader(port);
    ASSERT_GE(reader.Socket(), 0);
    ASSERT_TRUE(test::WaitUntil([&] {
        test::WriteToBus(sender, "can0:2040##\n");
        return reader.Lines() > 0;
    }, 10000));
    EXPECT_EQ(host->Nodes(), size_t(Silent + 2));
    EXPECT_EQ(host->RefusedNodes(), 0u);

    // The sender floods until every silent node has gone: while the silent
    // nodes fill their shares and then go, one by one.
    TFlood flood(sender);
    EXPECT_TRUE(test::WaitUntil([&] { return host->DisconnectedNodes() >= size_t(Silent); }, test::LongWorkWaitMs))
        << host->DisconnectedNodes() << " disconnected, " << host->PeakHeldBytes() << " bytes held at most";
    flood.Stop();
    const uint64_t heard = reader.Lines();
    EXPECT_TRUE(test::WriteToBus(sender, std::string("can0:") + TReadingNode::Mark + "\n"));
    EXPECT_TRUE(test::WaitUntil([&] { return reader.Marked(); }, 5000)) << "the reading node is still served";

    // The bus's budget of 32 MiB, and a line not yet ended of each node.
    constexpr qint64 Bound = (32 << 20) + (Silent + 2) * qint64(MaxVirtualBusLineLength);
    EXPECT_LE(host->PeakHeldBytes(), Bound);
    EXPECT_EQ(host->DisconnectedNodes(), size_t(Silent));
    EXPECT_GT(heard, 100000u) << "frames the reading node received during the flood";

    // Each silent node is noted once, when it is disconnected.
    const std::vector<QString> notes = Notes();
    std::set<QString> named;
    size_t disconnected = 0;
    for (const QString& note : notes) {
        if (!note.contains(QStringLiteral(" does not read: disconnected, ")))
            continue;
        ++disconnected;
        named.insert(note.section(QLatin1Char(' '), 4, 4));
    }
    EXPECT_EQ(disconnected, size_t(Silent));
    EXPECT_EQ(named.size(), size_t(Silent));

    // What the host held for them is let go when they leave.
    for (const int fd : silent)
        ::close(fd);
    EXPECT_TRUE(test::WaitUntil([&] { return host->Nodes() == 2; }, 10000));
    EXPECT_TRUE(test::WaitUntil([&] { return host->HeldBytes() < 4096; }, 10000)) << host->HeldBytes();
    ::close(sender);
}

TEST_F(VirtualBusHostTest, ConnectionsBeyondTheNodeCapAreRefusedWithOneNote)
{
    // Both ends of every connection are in this process.
    if (!test::AllowOpenFiles(2 * TVirtualBusHost::MaxNodes + 100))
        GTEST_SKIP() << "this process may not open enough files";

    constexpr size_t Beyond = 20;
    std::vector<int> nodes;
    for (size_t i = 0; i < TVirtualBusHost::MaxNodes + Beyond; ++i)
        nodes.push_back(test::JoinBusAsPlainNode(port));
    ASSERT_TRUE(test::WaitUntil([&] { return host->Nodes() + host->RefusedNodes() >= TVirtualBusHost::MaxNodes + Beyond; }, 10000));
    EXPECT_EQ(host->Nodes(), TVirtualBusHost::MaxNodes);
    EXPECT_EQ(host->RefusedNodes(), Beyond);
    const std::vector<QString> notes = Notes();
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const QString& note) { return note.contains(QStringLiteral("further connections are refused")); }),
              1);

    // A place let go is taken again.
    ::close(nodes.front());
    EXPECT_TRUE(test::WaitUntil([&] { return host->Nodes() == TVirtualBusHost::MaxNodes - 1; }, 10000));
    const int late = test::JoinBusAsPlainNode(port);
    EXPECT_TRUE(test::WaitUntil([&] { return host->Nodes() == TVirtualBusHost::MaxNodes; }, 10000));
    for (size_t i = 1; i < nodes.size(); ++i)
        ::close(nodes[i]);
    ::close(late);
}

TEST_F(VirtualBusHostTest, ConnectionsThatJoinNoChannelAreLetGoWithOneNoteAndProgramsJoinAfterThem)
{
    // Both ends of every connection are in this process.
    if (!test::AllowOpenFiles(2 * TVirtualBusHost::MaxNodes + 100))
        GTEST_SKIP() << "this process may not open enough files";

    // Connections that never write a byte take every place of the bus, until
    // they are let go a few seconds after each came, which is noted once.
    std::vector<int> idle;
    for (size_t i = 0; i < TVirtualBusHost::MaxNodes; ++i)
        idle.push_back(test::ConnectToBusAsPlainSocket(port));
    EXPECT_TRUE(test::WaitUntil([&] { return host->Nodes() == 0 && host->IdleConnections() == TVirtualBusHost::MaxNodes; },
                                TVirtualBusHost::JoinGraceMs + 60000))
        << host->Nodes() << " nodes";
    const std::vector<QString> notes = Notes();
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const QString& note) { return note.contains(QStringLiteral("joined no channel within")); }),
              1);

    // Programs join again: through Qt's plug-in and through our node.
    const QString url = test::TestBusUrl(port);
    test::TCanBusPeer plugIn(url, test::TPeerNode::QtPlugin);
    test::TCanBusPeer ours(url, test::TPeerNode::Ours);
    ASSERT_TRUE(plugIn.Connected() && ours.Connected());
    EXPECT_TRUE(plugIn.AwaitJoined([&] { ours.Send(test::TCanBusPeer::JoinProbeId, {}); }));
    EXPECT_TRUE(ours.AwaitJoined([&] { plugIn.Send(test::TCanBusPeer::JoinProbeId, {}); }));
    for (const int fd : idle)
        ::close(fd);
}

TEST_F(VirtualBusHostTest, APortThatIsHostedAlreadyIsNotHostedAgain)
{
    TVirtualBusHost* second = reinterpret_cast<TVirtualBusHost*>(1);
    RunOnCanDriver([&] { second = HostVirtualBus(test::TestBusUrl(port), CanDriverAnchor()); });
    EXPECT_EQ(second, nullptr);
}

} // namespace
} // namespace vexa
