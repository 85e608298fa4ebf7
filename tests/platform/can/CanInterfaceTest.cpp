#include "CanBusPeer.h"
#include "CanBusWarnings.h"
#include "ForeignBusHost.h"
#include "NodeLossNote.h"
#include "ProcessMemory.h"
#include "TestBusJoin.h"
#include "TroubledPort.h"
#include "VirtualBusLines.h"
#include "WaitUntil.h"
#include "platform/can/CanInterface.h"
#include "platform/can/virtualbus/VirtualBusNode.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vexa {
namespace {

using namespace std::chrono_literals;
using test::TCanBusPeer;
using test::TPeerFrame;

// The bus of this test process, hosted by the peer, and our interface on it.
class CanInterfaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        peer = std::make_unique<TCanBusPeer>(test::TestBusUrl());
        ASSERT_TRUE(peer->Connected());
        ASSERT_EQ(can.Configure(test::TestBusConfig()), TCanStatus::Ok);
        ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
        ASSERT_TRUE(peer->AwaitJoined([this] { test::WriteJoinProbe(can); }));
        can.Wait(CanWriteDone, 100, nullptr);
    }

    std::unique_ptr<TCanBusPeer> peer;
    TCanInterface can;
};

TEST_F(CanInterfaceTest, AFrameOfThePeerIsReadWithItsIdentifierDataAndTime)
{
    const uint64_t before = can.Time();
    peer->Send(614, QByteArray::fromHex("0102030405060708"));
    unsigned found = 0;
    ASSERT_EQ(can.Wait(CanFramesAvailable, test::EventWaitMs, &found), TCanStatus::Ok);
    EXPECT_EQ(found, unsigned(CanFramesAvailable));
    CanRxFrame frames[200];
    int count = 0;
    ASSERT_EQ(can.Read(frames, 200, &count), TCanStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(frames[0].ArbitrationId, 614u);
    EXPECT_EQ(frames[0].DataLength, 8);
    EXPECT_EQ(frames[0].Data[0], 1);
    EXPECT_EQ(frames[0].Data[7], 8);
    EXPECT_EQ(frames[0].FrameType, CanDataFrameType);
    EXPECT_GE(frames[0].Timestamp, before);
    EXPECT_LE(frames[0].Timestamp, can.Time());
}

TEST_F(CanInterfaceTest, AFrameKeepsItsIdentifierFormat)
{
    // A J1939 frame to address 0 can have a 29-bit identifier below 0x800.
    const struct {
        uint32_t id;
        bool extended;
    } cases[] = {{0, true}, {0, false}, {0x7FF, false}, {0x0CFE6C00, true}};
    for (const auto& c : cases)
        peer->Send(c.id, QByteArray::fromHex("000100"), c.extended);
    CanRxFrame frames[200];
    int count = 0;
    for (int tries = 0; tries < 20 && count < int(std::size(cases)); ++tries) {
        unsigned found = 0;
        can.Wait(CanFramesAvailable, 100, &found);
        int more = 0;
        ASSERT_EQ(can.Read(frames + count, 200 - count, &more), TCanStatus::Ok);
        count += more;
    }
    ASSERT_EQ(count, int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(frames[i].ArbitrationId, cases[i].id) << i;
        EXPECT_EQ(frames[i].Extended, cases[i].extended) << i;
    }
}

TEST_F(CanInterfaceTest, TheTimeStartsAtZeroOnOpenAndCountsIn100NanosecondUnits)
{
    const auto start = std::chrono::steady_clock::now();
    can.SetTime(0);
    std::this_thread::sleep_for(50ms);
    const uint64_t time = can.Time();
    const auto passed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(time, 500000u); // 50 ms
    EXPECT_LE(time, static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(passed).count() / 100));
}

TEST_F(CanInterfaceTest, AWrittenFrameReachesThePeer)
{
    CanTxFrame frame;
    frame.ArbitrationId = 940;
    frame.DataLength = 2;
    frame.Data[0] = 0xC4;
    frame.Data[1] = 0x0A;
    ASSERT_EQ(can.Write(frame), TCanStatus::Ok);
    const auto got = peer->AwaitFrame([](const TPeerFrame& f) { return f.id == 940; }, test::EventWaitMs);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->data, QByteArray::fromHex("c40a"));
    unsigned found = 0;
    EXPECT_EQ(can.Wait(CanWriteDone, test::EventWaitMs, &found), TCanStatus::Ok);
    EXPECT_EQ(found, unsigned(CanWriteDone));
}

TEST_F(CanInterfaceTest, FramesBeyondTheQueueWaitInTheDeviceUntilAReadMakesRoom)
{
    for (int i = 0; i < 250; ++i)
        peer->Send(static_cast<uint32_t>(100 + i % 50), QByteArray(1, static_cast<char>(i)));
    // Each read takes at most what the queue holds, however much room it
    // is given; none of the frames is lost and none comes out of turn.
    std::vector<CanRxFrame> read;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::EventWaitMs);
    while (read.size() < 250 && std::chrono::steady_clock::now() < deadline) {
        can.Wait(CanFramesAvailable, 100, nullptr);
        CanRxFrame frames[300];
        int count = 0;
        ASSERT_EQ(can.Read(frames, 300, &count), TCanStatus::Ok);
        EXPECT_LE(count, test::TestBusConfig().queueLength);
        read.insert(read.end(), frames, frames + count);
    }
    ASSERT_EQ(read.size(), 250u);
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].Data[0], static_cast<uint8_t>(i)) << i;
}

TEST_F(CanInterfaceTest, WakeEndsAWaitAtOnceWithNothingFound)
{
    // Woken while it waits (or, on a busy machine, just before it does).
    std::thread waker([this] {
        std::this_thread::sleep_for(30ms);
        can.Wake();
    });
    const auto start = std::chrono::steady_clock::now();
    unsigned found = 99;
    EXPECT_EQ(can.Wait(CanFramesAvailable, 30000, &found), TCanStatus::Timeout);
    EXPECT_EQ(found, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15000ms);
    waker.join();
}

TEST_F(CanInterfaceTest, NothingWithinTheWaitIsATimeout)
{
    unsigned found = 99;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(can.Wait(CanFramesAvailable, 100, &found), TCanStatus::Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 95ms);
    EXPECT_EQ(found, 0u);
}

TEST_F(CanInterfaceTest, AStoppedInterfaceNeitherReceivesNorSendsUntilStarted)
{
    ASSERT_EQ(can.Stop(), TCanStatus::Ok);
    peer->Send(100, QByteArray(1, 1));
    CanTxFrame frame;
    frame.ArbitrationId = 940;
    EXPECT_EQ(can.Write(frame), TCanStatus::Failed);
    unsigned found = 0;
    EXPECT_EQ(can.Wait(CanFramesAvailable, 200, &found), TCanStatus::Timeout);

    ASSERT_EQ(can.Start(), TCanStatus::Ok);
    peer->Send(101, QByteArray(1, 2));
    ASSERT_EQ(can.Wait(CanFramesAvailable, test::EventWaitMs, &found), TCanStatus::Ok);
    CanRxFrame frames[200];
    int count = 0;
    ASSERT_EQ(can.Read(frames, 200, &count), TCanStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(frames[0].ArbitrationId, 101u);
}

TEST_F(CanInterfaceTest, AClosedInterfaceReportsClosed)
{
    ASSERT_EQ(can.Close(), TCanStatus::Ok);
    unsigned found = 0;
    EXPECT_EQ(can.Wait(CanFramesAvailable, 100, &found), TCanStatus::Closed);
    CanTxFrame frame;
    EXPECT_EQ(can.Write(frame), TCanStatus::Closed);
    EXPECT_FALSE(can.IsOpen());
}

TEST(CanInterfaceConfigure, AMissingPluginOrInterfaceIsNoDevice)
{
    TCanInterface can;
    TCanConfig config;
    config.plugin = QStringLiteral("nosuchplugin");
    EXPECT_EQ(can.Configure(config), TCanStatus::NoDevice);
    config.plugin = QString::fromLatin1(SocketCanPlugin);
    config.interfaceName = QStringLiteral("vexa-no-such-can");
    EXPECT_EQ(can.Configure(config), TCanStatus::NoDevice);
    EXPECT_EQ(can.StatusText(TCanStatus::NoDevice).toStdString(),
              "No such CAN plug-in or interface: no interface \"vexa-no-such-can\" on \"socketcan\"");
}

TEST(CanInterfaceConfigure, AVirtualBusMustBeOnThisMachine)
{
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"tcp://127.0.0.1:35468/can0", true},
        {"tcp://localhost:4000/can1", true},
        {"tcp://[::1]:4000/can0", true},
        {"tcp://192.168.1.2:35468/can0", false},
        {"tcp://example.org:35468/can0", false},
        {"tcp://127.0.0.1/can0", false},
        {"tcp://127.0.0.1:35468/", false},
        {"udp://127.0.0.1:35468/can0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLoopbackVirtualBusUrl(QString::fromLatin1(c.name)), c.accepted) << c.name;
}

TEST(CanStatusTextTest, SuccessAndTheOtherStatuses)
{
    EXPECT_EQ(CanStatusText(TCanStatus::Ok).toStdString(), "success");
    EXPECT_EQ(CanStatusText(TCanStatus::Closed).toStdString(), "Interface closed");
    EXPECT_EQ(CanStatusText(TCanStatus::Failed, QStringLiteral("busy")).toStdString(), "Interface error: busy");
}

// The bus relayed in this process (Qt's plug-in relays every bus of a process
// in the one that opened it first; here our interface, as a simulator started
// before its master): a frame written right after another reaches the peer at
// once, not after the relay waited for the first one's acknowledgement (about
// 40 ms).
TEST(CanInterfaceHostingTheBus, TheSecondFrameOfAPairIsNotHeldBack)
{
    const QString url = test::TestBusUrl();
    TCanInterface can;
    ASSERT_TRUE(test::OpenOnTestBus(can, url)) << can.LastError().toStdString();
    TCanBusPeer peer(url);
    ASSERT_TRUE(peer.Connected());
    ASSERT_TRUE(peer.AwaitJoined([&can] { test::WriteJoinProbe(can); }));
    can.Wait(CanWriteDone, test::EventWaitMs, nullptr);
    std::vector<double> gaps;
    for (int pair = 0; pair < 20; ++pair) {
        const size_t from = peer.ReceivedCount();
        CanTxFrame frame;
        frame.DataLength = 8;
        frame.ArbitrationId = 315;
        can.Write(frame);
        frame.ArbitrationId = 316;
        can.Write(frame);
        const auto first = peer.AwaitFrame([](const TPeerFrame& f) { return f.id == 315; }, test::EventWaitMs, from);
        const auto second = peer.AwaitFrame([](const TPeerFrame& f) { return f.id == 316; }, test::EventWaitMs, from);
        ASSERT_TRUE(first && second);
        gaps.push_back(std::chrono::duration<double, std::milli>(second->at - first->at).count());
        // The pairs apart, each on a quiet bus.
        std::this_thread::sleep_for(30ms);
    }
    std::sort(gaps.begin(), gaps.end());
    // Held back, the second frame would come about 40 ms after the first;
    // the limit leaves room for a busy machine.
    EXPECT_LT(gaps[gaps.size() / 2], 20.0) << "median gap in ms";
}

// The bus hosted by our interface (as a simulator started before its master)
// with a node of Qt's plug-in on it: whatever another connection writes that
// no node of the plug-in would, frames flow on both ways.
TEST(CanInterfaceHostingTheBus, AHostileWriteReachesNoNodeAndFramesFlowOn)
{
    const quint16 port = test::FreeTcpPort();
    const QString url = test::TestBusUrl(port);
    TCanInterface can;
    ASSERT_TRUE(test::OpenOnTestBus(can, url)) << can.LastError().toStdString();
    TCanBusPeer peer(url, test::TPeerNode::QtPlugin);
    ASSERT_TRUE(peer.Connected());
    ASSERT_TRUE(peer.AwaitJoined([&can] { test::WriteJoinProbe(can); }));
    const auto readFromPeer = [&can](uint8_t mark) {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            can.Wait(CanFramesAvailable, 100, nullptr);
            CanRxFrame frames[200];
            int count = 0;
            can.Read(frames, 200, &count);
            for (int i = 0; i < count; ++i)
                if (frames[i].ArbitrationId == 0x301 && frames[i].DataLength == 1 && frames[i].Data[0] == mark)
                    return true;
        }
        return false;
    };
    uint8_t mark = 0;
    for (const test::THostileBusWrite& hostile : test::HostileBusWrites()) {
        SCOPED_TRACE(hostile.name);
        ASSERT_TRUE(test::WriteAsHostileNode(port, hostile.bytes));
        ++mark;
        const size_t from = peer.ReceivedCount();
        CanTxFrame frame;
        frame.ArbitrationId = 0x300;
        frame.DataLength = 1;
        frame.Data[0] = mark;
        ASSERT_EQ(can.Write(frame), TCanStatus::Ok);
        EXPECT_TRUE(peer.AwaitFrame(
            [mark](const TPeerFrame& f) { return f.id == 0x300 && f.data == QByteArray(1, char(mark)); },
            test::EventWaitMs, from));
        peer.Send(0x301, QByteArray(1, char(mark)));
        EXPECT_TRUE(readFromPeer(mark));
    }
    EXPECT_TRUE(can.IsOpen());
}

// The bus hosted by another process (the test's own host, which took the
// port first) with our interface joined to it.
class CanInterfaceJoiningABus : public testing::Test {
protected:
    void SetUp() override
    {
        can.SetDebugSink([this](const QString& note) {
            std::lock_guard<std::mutex> lock(mutex);
            notes.push_back(note);
        });
        ASSERT_TRUE(test::OpenOnTestBus(can, host.Url())) << can.LastError().toStdString();
        ASSERT_TRUE(host.AwaitNodes(1));
    }

    // The frames read within `ms`, until one of identifier `last` came; after
    // an overrun the interface is reset and started, as the receive thread does.
    std::vector<CanRxFrame> ReadUntil(uint32_t last, int ms = 2000)
    {
        std::vector<CanRxFrame> read;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline &&
               (read.empty() || read.back().ArbitrationId != last)) {
            can.Wait(CanFramesAvailable, 50, nullptr);
            CanRxFrame frames[200];
            int count = 0;
            if (can.Read(frames, 200, &count) == TCanStatus::Overrun) {
                can.Reset();
                can.Start();
            }
            read.insert(read.end(), frames, frames + count);
        }
        return read;
    }

    std::vector<QString> Notes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notes;
    }

    // Whether our node notes, within `ms`, that it lost a frame for want of
    // room: it holds all it has room for, and the interface's queue is full.
    bool AwaitLossNote(int ms = 30000)
    {
        return test::WaitUntil([this] { return test::HasNodeLossNote(Notes()); }, ms);
    }

    // Nobody reads while the host sends one frame more than the queue and our
    // node hold: whether the node notes its loss. That frame is the host's
    // last, so once it is noted the node has taken every line: none comes
    // late, after a read has made room.
    bool FillTheNode()
    {
        host.WriteToNodes(QByteArray("291##0102\n").repeated(Room + 1));
        return AwaitLossNote();
    }

    // Whether a frame the host sends is read, within a few seconds: sent
    // again and again, as a full node drops it until a read makes room.
    bool FramesFlow()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * test::EventWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
            host.WriteToNodes("769##01\n");
            const std::vector<CanRxFrame> after = ReadUntil(0x301, 200);
            if (!after.empty() && after.back().ArbitrationId == 0x301)
                return true;
        }
        return false;
    }

    // The frames the node has room for, and the interface's queue.
    const int Room = TVirtualBusNode::MaxUnreadFrames + test::TestBusConfig().queueLength;

    // The notes outlive the interface: its node writes them on the driver
    // thread until the interface is gone.
    std::mutex mutex;
    std::vector<QString> notes;
    test::TForeignBusHost host;
    TCanInterface can;
};

TEST_F(CanInterfaceJoiningABus, AMalformedLineOfTheHostIsRefusedAndNotedOnceAndFramesFlowOn)
{
    uint8_t mark = 0;
    for (const test::THostileBusWrite& hostile : test::HostileHostWrites()) {
        SCOPED_TRACE(hostile.name);
        ++mark;
        const QByteArray data = QByteArray(1, char(mark)).toHex();
        host.WriteToNodes(hostile.bytes + "769##" + data + "\n");
        const std::vector<CanRxFrame> read = ReadUntil(0x301);
        ASSERT_EQ(read.size(), 1u) << "only the frame after the malformed line";
        EXPECT_EQ(read[0].DataLength, 1);
        EXPECT_EQ(read[0].Data[0], mark);
        CanTxFrame frame;
        frame.ArbitrationId = 0x300;
        frame.DataLength = 1;
        frame.Data[0] = mark;
        const size_t from = host.FrameCount();
        ASSERT_EQ(can.Write(frame), TCanStatus::Ok);
        EXPECT_TRUE(host.AwaitFrame("768##" + data, 2000, from));
    }
    EXPECT_TRUE(can.IsOpen());
    const std::vector<QString> written = Notes();
    const QString joined = QStringLiteral("virtual CAN bus on 127.0.0.1:%1 joined; another process hosts it").arg(host.Port());
    EXPECT_EQ(std::count(written.begin(), written.end(), joined), 1);
    EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const QString& note) { return note.contains(QStringLiteral(" refused: \"")); }), 1);
}

TEST_F(CanInterfaceJoiningABus, FramesBeyondTheRoomAreLostReadAsAnOverrunAndThoseAfterTheLossFollowAtOnce)
{
    const int queue = test::TestBusConfig().queueLength;
    ASSERT_TRUE(FillTheNode());
    // A read takes what the queue holds, however much room it is given.
    CanRxFrame frames[300];
    int count = 0;
    ASSERT_EQ(can.Read(frames, 300, &count), TCanStatus::Ok);
    EXPECT_EQ(count, queue);
    int read = count;
    // Reads while `goOn` holds, until a read is not Ok or nothing comes.
    const auto readFor = [&](auto goOn) {
        TCanStatus status = TCanStatus::Ok;
        while (status == TCanStatus::Ok && goOn()) {
            unsigned found = 0;
            can.Wait(CanFramesAvailable, test::EventWaitMs, &found);
            if (!found)
                return TCanStatus::Timeout;
            status = can.Read(frames, 200, &count);
            read += count;
        }
        return status;
    };
    // Reading makes room in the node: frames sent now are kept, after the loss.
    ASSERT_EQ(readFor([&] { return read < 5000; }), TCanStatus::Ok);
    const int kept = 1000;
    host.WriteToNodes(QByteArray("292##01\n").repeated(kept) + "293##02\n");
    ASSERT_TRUE(host.AwaitSent());
    EXPECT_EQ(readFor([] { return true; }), TCanStatus::Overrun);
    // What was held when the frames were lost: the node's room and the
    // interface's queue, but for the frames of the read that finds the loss.
    EXPECT_GE(read, Room - queue);
    EXPECT_LE(read, Room);

    // With nothing more on the bus, the frames after the loss are read, all
    // of them, without a reset.
    std::vector<CanRxFrame> after;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::EventWaitMs);
    while ((after.empty() || after.back().ArbitrationId != 293) && std::chrono::steady_clock::now() < deadline) {
        can.Wait(CanFramesAvailable, 100, nullptr);
        ASSERT_EQ(can.Read(frames, 200, &count), TCanStatus::Ok);
        after.insert(after.end(), frames, frames + count);
    }
    ASSERT_FALSE(after.empty()) << "nothing read after the overrun";
    EXPECT_EQ(after.back().ArbitrationId, 293u);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const CanRxFrame& f) { return f.ArbitrationId == 292; }),
              kept);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](const CanRxFrame& f) {
        return f.ArbitrationId == 291 || f.ArbitrationId == 292 || f.ArbitrationId == 293;
    }));
    EXPECT_TRUE(FramesFlow());
}

// A node that holds all it has room for drops every new frame and says
// nothing more. Reset and started again, as the simulator does after a
// module's time-out, after a file's opening and after an overrun, the
// interface reads on: first what the node held, then what comes.
TEST_F(CanInterfaceJoiningABus, AResetInterfaceReadsOnFromAFullNode)
{
    ASSERT_TRUE(FillTheNode());
    ASSERT_EQ(can.Reset(), TCanStatus::Ok);
    ASSERT_EQ(can.Start(), TCanStatus::Ok);
    EXPECT_TRUE(FramesFlow());
}

// Stopped, the interface drops what its full node held, the report of the
// loss included; started again, it reads what comes.
TEST_F(CanInterfaceJoiningABus, AStoppedInterfaceDropsWhatAFullNodeHeldAndReadsOnOnceStarted)
{
    ASSERT_TRUE(FillTheNode());
    ASSERT_EQ(can.Stop(), TCanStatus::Ok);
    unsigned found = 99;
    EXPECT_EQ(can.Wait(CanFramesAvailable, 200, &found), TCanStatus::Timeout);
    EXPECT_EQ(found, 0u);
    ASSERT_EQ(can.Start(), TCanStatus::Ok);
    host.WriteToNodes("769##01\n");
    ASSERT_EQ(can.Wait(CanFramesAvailable, test::EventWaitMs, &found), TCanStatus::Ok);
    CanRxFrame frames[200];
    int count = 0;
    ASSERT_EQ(can.Read(frames, 200, &count), TCanStatus::Ok);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(frames[0].ArbitrationId, 0x301u);
}

// A loss that waits to be read while frames come after it: they wait in the
// node behind it, and follow the read that reports the loss, all of them.
TEST_F(CanInterfaceJoiningABus, FramesThatComeWhileALossWaitsToBeReadFollowIt)
{
    const int queue = test::TestBusConfig().queueLength;
    ASSERT_TRUE(FillTheNode());
    // The queue and the node hold the first Room frames, the report of the
    // loss behind them. Each read makes room for a refill of the queue; read
    // until the next refill takes the last of them and finds the loss.
    CanRxFrame frames[200];
    int read = 0;
    while (Room - read > queue) {
        ASSERT_EQ(can.Wait(CanFramesAvailable, test::EventWaitMs, nullptr), TCanStatus::Ok);
        int count = 0;
        ASSERT_EQ(can.Read(frames, queue, &count), TCanStatus::Ok);
        read += count;
    }
    ASSERT_EQ(can.Wait(CanFramesAvailable, test::EventWaitMs, nullptr), TCanStatus::Ok);

    // Frames after the loss, then a line the node refuses: its note says that
    // the node has taken them, and a write (done on the node's thread) that
    // whatever came with them is over.
    const int after = 9;
    host.WriteToNodes(QByteArray("292##01\n").repeated(after) + "no frame\n");
    ASSERT_TRUE(test::WaitUntil([this] {
        const std::vector<QString> written = Notes();
        return std::any_of(written.begin(), written.end(),
                           [](const QString& note) { return note.contains(QStringLiteral(" refused: \"")); });
    }));
    CanTxFrame probe;
    probe.ArbitrationId = 0x300;
    ASSERT_EQ(can.Write(probe), TCanStatus::Ok);

    int count = 0;
    ASSERT_EQ(can.Read(frames, queue, &count), TCanStatus::Overrun);
    EXPECT_EQ(count, 0);
    std::vector<CanRxFrame> followed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::EventWaitMs);
    while (followed.size() < size_t(after) && std::chrono::steady_clock::now() < deadline) {
        can.Wait(CanFramesAvailable, 100, nullptr);
        ASSERT_EQ(can.Read(frames, queue, &count), TCanStatus::Ok);
        followed.insert(followed.end(), frames, frames + count);
    }
    EXPECT_EQ(followed.size(), size_t(after)) << "frames after the loss read";
    EXPECT_TRUE(std::all_of(followed.begin(), followed.end(),
                            [](const CanRxFrame& f) { return f.ArbitrationId == 292; }));
}

// The host ends the connection while the node holds more than the queue: what
// is queued is read, the rest is forgotten, never read from the unconnected
// device (Qt's device refuses such a read, warns and keeps the frame), and the
// interface says why it is closed.
TEST_F(CanInterfaceJoiningABus, AConnectionThatEndsWithFramesUnreadIsReadNoMore)
{
    const test::TCanBusWarnings warnings;
    const int queue = test::TestBusConfig().queueLength;
    host.WriteToNodesAndClose(QByteArray("291##0102\n").repeated(queue + 1000));
    ASSERT_TRUE(test::WaitUntil([this] { return !can.IsOpen(); }));
    CanRxFrame frames[200];
    int count = 0;
    int read = 0;
    TCanStatus status = TCanStatus::Ok;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(test::EventWaitMs);
    while (status == TCanStatus::Ok && std::chrono::steady_clock::now() < deadline) {
        can.Wait(CanFramesAvailable, 100, nullptr);
        status = can.Read(frames, queue, &count);
        read += count;
    }
    EXPECT_EQ(status, TCanStatus::Closed);
    EXPECT_EQ(read, queue) << "what was queued when the connection ended";
    // What the reads asked of the node's thread has been done once a call
    // that runs on that thread returns.
    ASSERT_TRUE(TCanInterface::PluginAvailable(QString::fromLatin1(VirtualCanPlugin)));
    unsigned found = 99;
    EXPECT_EQ(can.Wait(CanFramesAvailable, 100, &found), TCanStatus::Closed);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(warnings.Count(), 0) << "reads of the unconnected device";
    EXPECT_EQ(can.LossReason().toStdString(), "the bus's host closed the connection");
    EXPECT_EQ(can.StatusText(TCanStatus::Closed).toStdString(),
              "Interface closed: the bus's host closed the connection");
    ASSERT_TRUE(test::OpenOnTestBus(can, host.Url()));
    EXPECT_TRUE(can.LossReason().isEmpty());
}

TEST_F(CanInterfaceJoiningABus, AHostThatDoesNotReadTakesNoMemoryWritesFailInstead)
{
    host.StopReading();
    const long before = test::ResidentKiB();
    CanTxFrame frame;
    frame.ArbitrationId = 0x300;
    frame.DataLength = 8;
    TCanStatus status = TCanStatus::Ok;
    for (int i = 0; i < 2000000 && status == TCanStatus::Ok; ++i)
        status = can.Write(frame);
    EXPECT_EQ(status, TCanStatus::Failed);
    EXPECT_TRUE(can.LastError().contains(QStringLiteral("does not read"))) << can.LastError().toStdString();
    EXPECT_LT(test::ResidentKiB() - before, 16 * 1024) << "KiB more";
    EXPECT_TRUE(can.IsOpen());
}

// The bus hosted by a peer program that then ends: the interface is closed.
TEST(CanInterfaceVanishingBus, TheBusGoingAwayClosesTheInterface)
{
    const QString url = test::TestBusUrl(test::FreeTcpPort());
    QProcess program;
    program.start(QStringLiteral(VEXA_CAN_PEER_PROGRAM), {QStringLiteral("--bus"), url, QStringLiteral("--quiet"),
                                                          QStringLiteral("--seconds"), QStringLiteral("30")});
    ASSERT_TRUE(program.waitForReadyRead(5000));
    ASSERT_TRUE(program.readAll().startsWith("ready"));

    TCanInterface can;
    ASSERT_EQ(can.Configure(test::TestBusConfig(url)), TCanStatus::Ok);
    ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
    program.kill();
    program.waitForFinished(5000);
    unsigned found = 0;
    TCanStatus status = TCanStatus::Timeout;
    for (int i = 0; i < 30 && status == TCanStatus::Timeout; ++i)
        status = can.Wait(CanFramesAvailable, 100, &found);
    EXPECT_EQ(status, TCanStatus::Closed);
    EXPECT_FALSE(can.IsOpen());
}

// A bus named on the IPv6 loopback is this machine's: the interface hosts it
// where its own node and every other node of that name look, and joins it.
TEST(CanInterfaceOnTheIpv6Loopback, TheBusIsHostedWhereItsNodesLook)
{
    const QString url = QStringLiteral("tcp://[::1]:%1/can0").arg(test::FreeTcpPort());
    TCanInterface can;
    // The hosted bus keeps the sink for the life of the process, and writes
    // to it on the driver thread: the notes live as long.
    struct TNotes {
        std::mutex mutex;
        QStringList lines;
    };
    const auto notes = std::make_shared<TNotes>();
    can.SetDebugSink([notes](const QString& line) {
        std::lock_guard<std::mutex> lock(notes->mutex);
        notes->lines.append(line);
    });
    ASSERT_EQ(can.Configure(test::TestBusConfig(url)), TCanStatus::Ok);
    ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
    const QStringList written = [&notes] {
        std::lock_guard<std::mutex> lock(notes->mutex);
        return notes->lines;
    }();
    EXPECT_TRUE(written.contains(QStringLiteral("virtual CAN bus hosted on [::1]:%1").arg(VirtualBusPort(url))))
        << written.join(QLatin1Char('\n')).toStdString();
    test::TCanBusPeer peer(url);
    ASSERT_TRUE(peer.Connected());
    EXPECT_TRUE(peer.AwaitJoined([&can] { test::WriteJoinProbe(can); }));
}

// Each opening has its number; one whose connection ends at once (the port
// takes the connection and drops it) is an opening that was lost, whatever
// came before it.
TEST(CanInterfaceOpenings, EachOpeningIsCountedAndItsLossSeen)
{
    const quint16 port = test::FreeTcpPort();
    TCanInterface can;
    ASSERT_EQ(can.Configure(test::TestBusConfig(test::TestBusUrl(port))), TCanStatus::Ok);
    EXPECT_EQ(can.Opening(), 0u);
    EXPECT_EQ(can.LostOpening(), 0u);
    test::TDroppingListener dropping(port, 20);
    ASSERT_TRUE(dropping.Listening());
    for (uint64_t opening = 1; opening <= 3; ++opening) {
        ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
        EXPECT_EQ(can.Opening(), opening);
        EXPECT_TRUE(test::WaitUntil([&] { return can.LostOpening() == opening; }));
        EXPECT_FALSE(can.IsOpen());
    }
}

// An opening begun in the background on a port whose connections hang ends
// within its time, as a failure, and calls back once; one cancelled calls
// back at once with Closed; the interface stays closed.
TEST(CanInterfaceOpenings, AnOpeningInTheBackgroundEndsInItsTimeOrWhenCancelled)
{
    const quint16 port = test::FreeTcpPort();
    test::TStuckListener stuck(port);
    ASSERT_TRUE(stuck.Listening());
    TCanInterface can;
    ASSERT_EQ(can.Configure(test::TestBusConfig(test::TestBusUrl(port))), TCanStatus::Ok);
    std::mutex mutex;
    std::vector<TCanStatus> ends;
    auto record = [&](TCanStatus status) {
        std::lock_guard<std::mutex> lock(mutex);
        ends.push_back(status);
    };
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(can.BeginOpen(record));
    ASSERT_TRUE(test::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !ends.empty();
    }, TCanInterface::ConnectTimeoutMs + test::EventWaitMs));
    EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(TCanInterface::ConnectTimeoutMs * 9 / 10));
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], TCanStatus::Failed);
    }
    EXPECT_FALSE(can.IsOpen());
    EXPECT_EQ(can.Opening(), 0u);

    ASSERT_TRUE(can.BeginOpen(record));
    can.CancelOpen();
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[1], TCanStatus::Closed);
    }
    // Nothing more comes of it: by the end of a later opening that hangs,
    // only that one has called back.
    ASSERT_TRUE(can.BeginOpen(record));
    ASSERT_TRUE(test::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return ends.size() >= 3;
    }, TCanInterface::ConnectTimeoutMs + test::EventWaitMs));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[2], TCanStatus::Failed);
    EXPECT_FALSE(can.IsOpen());
}

} // namespace
} // namespace vexa
