#include "CanBusPeer.h"
#include "TestBusJoin.h"
#include "TroubledPort.h"
#include "WaitUntil.h"
#include "simulator/DebugLog.h"
#include "simulator/KeepAlive.h"
#include "simulator/ThreadCAN.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vexa::sim {
namespace {

using namespace std::chrono_literals;
using test::TCanBusPeer;
using test::TPeerFrame;
using Clock = std::chrono::steady_clock;
using test::ProcessEventsUntil;

// What the window would see of the thread, and what the routing got.
struct ThreadObserver {
    explicit ThreadObserver(TThreadCAN& thread, bool acknowledgePolls = true)
    {
        QObject::connect(&thread, &TThreadCAN::CanTraffic, &context, [this](int frames, int) { traffic.push_back(frames); });
        QObject::connect(&thread, &TThreadCAN::CanStatus, &context, [this](const QString& text, int) { status.push_back(text); });
        QObject::connect(&thread, &TThreadCAN::PollRequest, &context, [this, &thread, acknowledgePolls](int) {
            ++polls;
            if (acknowledgePolls)
                thread.PollDone();
        });
        thread.SetRouting([this](const CanRxFrame& frame) {
            std::lock_guard<std::mutex> lock(mutex);
            routed.push_back(frame);
            currentWasFrame = currentWasFrame && TThreadCAN::CurrentFrame() == &frame;
        });
    }
    size_t Routed()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return routed.size();
    }
    std::vector<int> NonZeroTraffic() const
    {
        std::vector<int> levels;
        std::copy_if(traffic.begin(), traffic.end(), std::back_inserter(levels), [](int level) { return level != 0; });
        return levels;
    }

    QObject context;
    std::vector<int> traffic;
    std::vector<QString> status;
    int polls = 0;
    std::mutex mutex;
    std::vector<CanRxFrame> routed;
    bool currentWasFrame = true;
};

class ThreadCANTest : public testing::Test {
protected:
    void SetUp() override
    {
        peer = std::make_unique<TCanBusPeer>(test::TestBusUrl());
        ASSERT_TRUE(peer->Connected());
        ASSERT_EQ(can.Configure(test::TestBusConfig(test::TestBusUrl())), TCanStatus::Ok);
        ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
        ASSERT_TRUE(peer->AwaitJoined([this] { test::WriteJoinProbe(can); }));
    }

    std::unique_ptr<TCanBusPeer> peer;
    TCanInterface can;
};

TEST_F(ThreadCANTest, ASilentBusGetsTheKeepAliveAboutEvery100Ms)
{
    TThreadCAN thread(can);
    ThreadObserver observer(thread);
    const size_t from = peer->ReceivedCount();
    const auto keepAlivesSince = [&] {
        std::vector<TPeerFrame> keepAlives;
        const std::vector<TPeerFrame> received = peer->Received();
        for (size_t i = from; i < received.size(); ++i)
            if (received[i].id == KeepAliveId)
                keepAlives.push_back(received[i]);
        return keepAlives;
    };
    thread.StartRun();
    // Ten keep-alives, however long a busy machine takes for them.
    ASSERT_TRUE(test::WaitUntil([&] { return keepAlivesSince().size() >= 10; }, 4 * test::EventWaitMs));
    thread.Terminate();
    thread.wait();

    const std::vector<TPeerFrame> keepAlives = keepAlivesSince();
    EXPECT_EQ(keepAlives.front().data, QByteArray::fromHex("c40a"));
    std::vector<long> gaps;
    for (size_t i = 1; i < keepAlives.size(); ++i)
        gaps.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(keepAlives[i].at - keepAlives[i - 1].at).count());
    std::sort(gaps.begin(), gaps.end());
    // After 100 ms of silence: a busy machine may hold one back, or deliver
    // one late, not all of them.
    EXPECT_GE(gaps[gaps.size() / 2], 95);
    EXPECT_LE(gaps.front(), 130);
}

TEST_F(ThreadCANTest, FramesQueuedDuringAPauseAreReadAs200Then50AndHeldUntilResumed)
{
    TThreadCAN thread(can);
    ThreadObserver observer(thread);
    thread.StartRun();
    // The first pass has ended: the thread waits for frames.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !observer.traffic.empty(); }));

    thread.Pause();
    EXPECT_TRUE(thread.Paused());
    for (int i = 0; i < 250; ++i)
        peer->Send(static_cast<uint32_t>(100 + i % 10), QByteArray(1, static_cast<char>(i)));
    // Held for as long as the pause lasts.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(observer.Routed(), 0u);

    QCoreApplication::processEvents();
    observer.traffic.clear();
    thread.Resume();
    ASSERT_TRUE(ProcessEventsUntil([&] { return observer.Routed() == 250; }));
    ProcessEventsUntil([&] { return observer.NonZeroTraffic().size() >= 2; });
    thread.Terminate();
    thread.wait();

    const std::vector<int> levels = observer.NonZeroTraffic();
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0], 200);
    EXPECT_EQ(levels[1], 50);
    EXPECT_EQ(observer.routed[0].Data[0], 0);
    EXPECT_EQ(observer.routed[249].Data[0], static_cast<uint8_t>(249));
    EXPECT_TRUE(observer.currentWasFrame);
}

TEST_F(ThreadCANTest, EachRunOfNetworkCommandsAsksForOnePoll)
{
    TThreadCAN thread(can);
    ThreadObserver observer(thread);
    thread.StartRun();
    auto sendAndSettle = [&](uint32_t id) {
        const size_t before = observer.Routed();
        peer->Send(id, QByteArray::fromHex("000000"));
        // The poll request was queued before the frame was routed.
        ASSERT_TRUE(ProcessEventsUntil([&] { return observer.Routed() == before + 1; }));
        QCoreApplication::processEvents();
    };
    sendAndSettle(0);
    sendAndSettle(0);
    EXPECT_EQ(observer.polls, 1);
    sendAndSettle(102);
    EXPECT_EQ(observer.polls, 1);
    sendAndSettle(0);
    EXPECT_EQ(observer.polls, 2);
    thread.Terminate();
    thread.wait();
}

TEST_F(ThreadCANTest, APollRequestNotYetHandledHoldsBackTheNext)
{
    TThreadCAN thread(can);
    ThreadObserver observer(thread, false);
    thread.StartRun();
    for (uint32_t id : {0u, 102u, 0u}) {
        const size_t before = observer.Routed();
        peer->Send(id, QByteArray(3, 0));
        ASSERT_TRUE(ProcessEventsUntil([&] { return observer.Routed() == before + 1; }));
    }
    // The poll requests were queued before their frames were routed.
    QCoreApplication::processEvents();
    EXPECT_EQ(observer.polls, 1);
    thread.PollDone();
    peer->Send(102, QByteArray(1, 0));
    peer->Send(0, QByteArray(3, 0));
    ProcessEventsUntil([&] { return observer.polls == 2; });
    EXPECT_EQ(observer.polls, 2);
    thread.Terminate();
    thread.wait();
}

TEST_F(ThreadCANTest, AFrameWrittenFromAnotherThreadGoesOutAtOnce)
{
    TThreadCAN thread(can);
    ThreadObserver observer(thread);
    thread.StartRun();
    // The first pass has ended: the thread waits for frames.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !observer.traffic.empty(); }));
    std::vector<long> latencies;
    for (int i = 0; i < 20; ++i) {
        CanTxFrame frame;
        frame.ArbitrationId = 1810;
        frame.DataLength = 2;
        frame.Data[0] = 0xC1;
        frame.Data[1] = static_cast<uint8_t>(i);
        const size_t from = peer->ReceivedCount();
        const auto written = Clock::now();
        ASSERT_EQ(can.Write(frame), TCanStatus::Ok);
        const auto got = peer->AwaitFrame([&](const TPeerFrame& f) { return f.id == 1810 && f.data[1] == char(i); },
                                          test::EventWaitMs, from);
        ASSERT_TRUE(got.has_value());
        latencies.push_back(std::chrono::duration_cast<std::chrono::microseconds>(got->at - written).count());
        // Written at different points of the thread's wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(7 * (i % 5)));
    }
    thread.Terminate();
    thread.wait();
    std::sort(latencies.begin(), latencies.end());
    // Out at once, not with the thread's next pass (up to 100 ms later): the
    // limit leaves room for a busy machine.
    EXPECT_LT(latencies[latencies.size() * 9 / 10], 50000) << "90th percentile in microseconds";
}

TEST_F(ThreadCANTest, AnExceptionInTheRoutingEndsTheThreadLogsItAndClosesTheInterface)
{
    QTemporaryDir folder;
    ASSERT_TRUE(OpenDebugLog(folder.path()));
    TThreadCAN thread(can);
    ThreadObserver observer(thread);
    thread.SetRouting([](const CanRxFrame&) { throw std::runtime_error("module failed"); });
    thread.StartRun();
    peer->Send(102, QByteArray(2, 0));
    ASSERT_TRUE(thread.wait(test::EventWaitMs));
    ProcessEventsUntil([&] { return !observer.status.empty(); });
    const QString logPath = DebugLogPath();
    CloseDebugLog();

    ASSERT_FALSE(observer.traffic.empty());
    EXPECT_EQ(observer.traffic.back(), -1);
    ASSERT_EQ(observer.status.size(), 1u);
    EXPECT_EQ(observer.status[0].toStdString(), "success");
    EXPECT_FALSE(can.IsOpen());
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("\tClosing CAN; Exception: module failed\r")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\tCAN close: success\r")) << lines[1].toStdString();
}

// A thread on an interface joined to a bus that the bus peer program hosts,
// its first pass ended, with its reports of a closed interface and the runs
// of its timers (one due every 20 ms) counted.
class ThreadCANVanishingBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.start(QStringLiteral(VEXA_CAN_PEER_PROGRAM), {QStringLiteral("--bus"), url, QStringLiteral("--quiet"),
                                                              QStringLiteral("--seconds"), QStringLiteral("30")});
        ASSERT_TRUE(program.waitForReadyRead(5000));
        ASSERT_EQ(can.Configure(test::TestBusConfig(url)), TCanStatus::Ok);
        ASSERT_EQ(can.Open(), TCanStatus::Ok);
        QObject::connect(&thread, &TThreadCAN::CanClosed, &observer.context,
                         [this](const QString& text, int) { closed.push_back(text); });
        thread.SetTimers([this](TThreadCAN::TimerClock::time_point now) {
            ++timerRuns;
            return std::optional<TThreadCAN::TimerClock::time_point>(now + 20ms);
        });
        thread.StartRun();
        // The first pass has ended: the thread waits for frames.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !observer.traffic.empty(); }));
    }

    void TearDown() override
    {
        thread.Terminate();
        thread.wait();
    }

    void KillHost()
    {
        program.kill();
        program.waitForFinished(5000);
    }

    const quint16 port = test::FreeTcpPort();
    const QString url = test::TestBusUrl(port);
    QProcess program;
    std::vector<QString> closed;
    std::atomic<int> timerRuns{0};
    TCanInterface can;
    TThreadCAN thread{can};
    ThreadObserver observer{thread};
};

// The bus's host goes away: the thread says so once, with the reason, and
// runs on: its timers (the modules' watchdogs) keep their time, it sleeps
// between them, and once the interface is open again it reads and writes.
TEST_F(ThreadCANVanishingBus, ABusThatGoesAwayIsReportedOnceAndTheThreadRunsOnItsTimers)
{
    KillHost();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !closed.empty(); }));
    EXPECT_EQ(closed[0].toStdString(), "Interface closed: the bus's host closed the connection");

    // Closed, the thread runs its timers and sleeps between them.
    const int runsBefore = timerRuns.load();
    ASSERT_TRUE(test::WaitUntil([&] { return timerRuns.load() >= runsBefore + 10; }));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(thread.TerminateRequested());
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(observer.status.empty());

    // Opened again (the port is free now: this process hosts it), it reads on.
    ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
    TCanBusPeer peer(url);
    ASSERT_TRUE(peer.Connected());
    const size_t from = peer.ReceivedCount();
    peer.Send(102, QByteArray(2, 0));
    EXPECT_TRUE(test::WaitUntil([&] { return observer.Routed() >= 1; }));
    EXPECT_TRUE(peer.AwaitFrame([](const TPeerFrame& f) { return f.id == KeepAliveId; }, test::EventWaitMs, from));
    thread.Terminate();
    ASSERT_TRUE(thread.wait(test::EventWaitMs));
}

// The bus's host goes, and its port takes each connection and drops it a
// little later: every opening of the interface that ends so is reported, once,
// however soon after the opening it ends and whether or not the thread saw
// the interface open.
TEST_F(ThreadCANVanishingBus, ALossSoonAfterEachOpeningIsReportedOnceEachTime)
{
    KillHost();
    ASSERT_TRUE(ProcessEventsUntil([&] { return closed.size() == 1; }));
    for (const int dropAfterMs : {20, 60, 150}) {
        SCOPED_TRACE(dropAfterMs);
        test::TDroppingListener dropping(port, dropAfterMs);
        ASSERT_TRUE(dropping.Listening());
        const size_t before = closed.size();
        ASSERT_EQ(can.Open(), TCanStatus::Ok) << can.LastError().toStdString();
        EXPECT_TRUE(ProcessEventsUntil([&] { return closed.size() > before; }));
        ASSERT_TRUE(ProcessEventsUntil([&] { return !can.IsOpen(); }));
        // Once for the opening, however many passes the thread then makes.
        const size_t reported = closed.size();
        const int passes = timerRuns.load();
        ASSERT_TRUE(ProcessEventsUntil([&] { return timerRuns.load() >= passes + 5; }));
        EXPECT_EQ(closed.size(), reported);
    }
    thread.Terminate();
    ASSERT_TRUE(thread.wait(test::EventWaitMs));
}

TEST(ThreadCANPause, AThreadThatDoesNotRunIsPausedAtOnce)
{
    TCanInterface can;
    TThreadCAN thread(can);
    const auto start = Clock::now();
    thread.Pause();
    // At once: nothing to wait for. (The limit is there for a fault, not for
    // the time a busy machine takes.)
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(test::EventWaitMs));
    EXPECT_TRUE(thread.Paused());
    thread.Resume();
    EXPECT_FALSE(thread.Paused());
}

} // namespace
} // namespace vexa::sim
