// The simulator program (with a GJA) joined to a virtual bus that the bus
// peer program hosts, under a flood of frames, far more than its node holds:
// its connection ends while frames still wait unread, because the host is
// killed or because the host lets it go after it was stopped for seconds.
// Afterwards the simulator takes little of the processor and writes little
// to its error output, notes the loss once in its debug log, and finds its
// bus again by itself: a new node's identity request is answered.
//
// Also when the host's port is taken next by something that takes each
// connection and drops it, or by something whose connections hang: the
// simulator tries on, its main thread stays free and its debug log quiet, and
// it is on the bus again once the port is free.
#include "CanPeerProgram.h"
#include "NodeLossNote.h"
#include "PlainBusNode.h"
#include "ProcessCpuTime.h"
#include "SimulatorProgram.h"
#include "ThreadWaits.h"
#include "TroubledPort.h"
#include "WaitUntil.h"

#include "SimWindowTestSupport.h"

#include <QElapsedTimer>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <signal.h>

using namespace vexa;

namespace {

using Clock = std::chrono::steady_clock;

// The GJA at address 0 answers the identity request for object 0 with this frame.
constexpr uint32_t GjaIdentityId = 11;
// A valid frame that no module takes, as a flood sends it.
constexpr char FloodFrame[] = "can0:1999##01\n";
// What the simulator may take after the loss, over the stretch it is watched:
// a third of a processor, and a MiB of error output.
constexpr auto WatchedStretch = std::chrono::seconds(5);
constexpr qint64 MaxErrorOutputBytes = 1 << 20;
// A new node is answered within this time of a host being there again.
constexpr int AnswerAgainMs = 20000;
// The simulator's pace of tries to open its interface again.
constexpr int ReopenRetryMs = 1000;
// The main thread is looked at this often while the tries go on; it may wait
// on a lock in a quarter of the looks at most.
constexpr int LockSamples = 100;
constexpr std::chrono::milliseconds LockSampleEvery{60};
// What the debug log may take while the tries go on: less than a line a try.
constexpr qint64 MaxQuietLogGrowth = 512;
// The host's note of a node it lets go as one that does not read.
constexpr char LetGoNote[] = "does not read: disconnected";

QStringList PeerArguments(const QString& url, const QStringList& more)
{
    return QStringList{QStringLiteral("--bus"), url} + more;
}

} // namespace

class LostBusTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        simulator_ = std::make_unique<test::TSimulatorProgram>(QStringLiteral(VEXA_SIM_PROGRAM));
        simulator_->KeepErrorOutput();
        port_ = test::FreeTcpPort();
        url_ = test::TestBusUrl(port_);
        // The bus peer program takes the port first: it hosts the bus.
        host_ = std::make_unique<test::TCanPeerProgram>(QStringLiteral(VEXA_CAN_PEER_PROGRAM),
                                                        PeerArguments(url_, {QStringLiteral("--quiet")}));
        QVERIFY(host_->AwaitReady());
        StartSimulator();
    }

    void cleanup()
    {
        if (sender_ >= 0)
            ::close(sender_);
        sender_ = -1;
        if (simulator_->Pid() > 0)
            ::kill(static_cast<pid_t>(simulator_->Pid()), SIGCONT);
        simulator_.reset();
        newNode_.reset();
        host_.reset();
    }

    void theHostKilledWhileFramesWait()
    {
        QVERIFY(FloodUntilTheNodeIsFull());
        host_.reset();
        ::close(sender_);
        sender_ = -1;
        WatchTheSimulator();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(NewNodeAnswered());
        QCOMPARE(LossLines(), 1);
        // The port was free: the simulator hosts it now.
        QVERIFY(simulator_->DebugLog().contains(QStringLiteral("virtual CAN bus hosted on 127.0.0.1:%1").arg(port_)));
    }

    void theSimulatorStoppedUntilTheHostLetsItGo()
    {
        QVERIFY(FloodUntilTheNodeIsFull());
        QCOMPARE(::kill(static_cast<pid_t>(simulator_->Pid()), SIGSTOP), 0);
        // The host holds frames for it beyond its share and lets it go once
        // it has taken nothing for a while.
        bool letGo = false;
        const auto giveUp = Clock::now() + std::chrono::milliseconds(test::LongWorkWaitMs);
        while (!letGo && Clock::now() < giveUp) {
            QVERIFY(test::WriteToBus(sender_, burst_));
            letGo = host_->ErrorOutput().contains(LetGoNote);
        }
        ::close(sender_);
        sender_ = -1;
        QVERIFY2(letGo, host_->ErrorOutput().right(500).constData());
        QCOMPARE(::kill(static_cast<pid_t>(simulator_->Pid()), SIGCONT), 0);
        WatchTheSimulator();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(NewNodeAnswered());
        QCOMPARE(LossLines(), 1);
        // The host is still there: the simulator has joined it again.
        QCOMPARE(simulator_->DebugLog().count(QStringLiteral("another process hosts it")), 2);
    }

    void aPortThatTakesAndDropsEveryConnection_data()
    {
        QTest::addColumn<int>("dropAfterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 10 ms") << 10;
        QTest::newRow("after 150 ms") << 150;
    }

    // The host goes, and its port takes every connection and drops it: each
    // opening that ends is a loss, and the tries go on, once a second, with
    // a line in the debug log now and then; once the port is free the
    // simulator is on the bus again.
    void aPortThatTakesAndDropsEveryConnection()
    {
        QFETCH(int, dropAfterMs);
        std::unique_ptr<test::TDroppingListener> dropping;
        ReplaceTheHost([&] {
            dropping = std::make_unique<test::TDroppingListener>(port_, dropAfterMs);
            return dropping->Listening();
        });
        if (QTest::currentTestFailed())
            return;
        const QString loss = url_ + QStringLiteral(" lost: ");
        QVERIFY(test::WaitUntil([&] { return simulator_->DebugLog().contains(loss); }));
        const qint64 logBefore = simulator_->DebugLog().toUtf8().size();
        // A few tries, each after a loss that followed its opening at once.
        const bool triedOn =
            test::WaitUntil([&] { return dropping->Taken() >= 4; }, 4 * ReopenRetryMs + test::EventWaitMs);
        const int taken = dropping->Taken();
        const qint64 grown = simulator_->DebugLog().toUtf8().size() - logBefore;
        dropping.reset();
        qInfo("%d connections taken and dropped; debug log grown by %lld bytes", taken, grown);
        QVERIFY2(triedOn, qPrintable(simulator_->DebugLog()));
        QVERIFY(NewNodeAnswered());
        // The loss of the host is noted; those that followed within the
        // minute only with the next one noted, and their returns not at all.
        QCOMPARE(LossLines(), 1);
        QVERIFY2(simulator_->DebugLog().count(loss) == 1, qPrintable(simulator_->DebugLog()));
        QVERIFY2(grown <= MaxQuietLogGrowth, qPrintable(simulator_->DebugLog()));
    }

    // The host goes, and its port's connections hang (a queue that is full):
    // the tries leave the main thread free, and write nothing to the debug
    // log, for as long as they go on.
    void aPortWhoseConnectionsHang()
    {
        std::unique_ptr<test::TStuckListener> stuck;
        ReplaceTheHost([&] {
            stuck = std::make_unique<test::TStuckListener>(port_);
            return stuck->Listening();
        });
        if (QTest::currentTestFailed())
            return;
        const QString loss = url_ + QStringLiteral(" lost: ");
        QVERIFY(test::WaitUntil([&] { return simulator_->DebugLog().contains(loss); }));
        const qint64 logBefore = simulator_->DebugLog().toUtf8().size();
        // The stretch sampled is the measure itself, several tries long.
        const int lockWaits = test::MainThreadLockWaits(simulator_->Pid(), LockSamples, LockSampleEvery);
        const qint64 grown = simulator_->DebugLog().toUtf8().size() - logBefore;
        qInfo("main thread waiting on a lock in %d of %d samples; debug log grown by %lld bytes", lockWaits,
              LockSamples, grown);
        QVERIFY(lockWaits >= 0);
        QVERIFY2(lockWaits * 4 <= LockSamples, qPrintable(QStringLiteral("%1 of %2").arg(lockWaits).arg(LockSamples)));
        QVERIFY2(grown <= MaxQuietLogGrowth, qPrintable(simulator_->DebugLog().right(1000)));
        stuck.reset();
        QVERIFY(NewNodeAnswered());
    }

private:
    // The simulator with a GJA at address 0, joined to the host's bus.
    void StartSimulator()
    {
        const QString application = test::SaveGjaApplication(simulator_->HomeFile(QStringLiteral("gja.idt")));
        QVERIFY(simulator_->Start(url_, {application}));
        QVERIFY(simulator_->AwaitRun());
        const QString joined = QStringLiteral("virtual CAN bus on 127.0.0.1:%1 joined").arg(port_);
        QVERIFY2(test::WaitUntil([&] { return simulator_->DebugLog().contains(joined); }),
                 qPrintable(simulator_->DebugLog()));
    }

    // The host goes and `takePort` puts something else on its port while the
    // simulator is held: else the simulator's own first try may find the port
    // free and host the bus itself before the test takes the port.
    void ReplaceTheHost(const std::function<bool()>& takePort)
    {
        const pid_t pid = static_cast<pid_t>(simulator_->Pid());
        QCOMPARE(::kill(pid, SIGSTOP), 0);
        QVERIFY(test::WaitUntil([pid] { return ProcessState(pid) == 'T'; }));
        host_.reset();
        const bool taken = takePort();
        QCOMPARE(::kill(pid, SIGCONT), 0);
        QVERIFY2(taken, "the port was not free for the test once its host had gone");
    }

    // The state letter of a process (R, S, T...), or 0 when it cannot be read.
    static char ProcessState(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        // The name in parentheses may hold spaces: the state follows its end.
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && end + 2 < line.size() ? line.at(end + 2) : 0;
    }

    // Floods the bus from a plain node until the simulator's node has lost a
    // frame for want of room: it holds all it can, unread. False when a burst
    // failed or nothing was lost within the limit of long work.
    bool FloodUntilTheNodeIsFull()
    {
        sender_ = test::JoinBusAsPlainNode(port_);
        if (sender_ < 0)
            return false;
        burst_ = QByteArray(FloodFrame).repeated(10000).toStdString();
        const auto giveUp = Clock::now() + std::chrono::milliseconds(test::LongWorkWaitMs);
        while (Clock::now() < giveUp) {
            if (!test::WriteToBus(sender_, burst_))
                return false;
            if (test::HasNodeLossNote(simulator_->DebugLog().split(QLatin1Char('\n'))))
                return true;
        }
        return false;
    }

    // Over a stretch of time after the loss, the simulator takes at most a
    // third of a processor and writes at most a MiB of error output.
    void WatchTheSimulator()
    {
        const qint64 pid = simulator_->Pid();
        const std::chrono::milliseconds cpuBefore = test::ProcessCpuTime(pid);
        const qint64 errorsBefore = simulator_->ErrorOutputBytes();
        QElapsedTimer clock;
        clock.start();
        // The stretch watched is the measure itself, not a wait for an event.
        QTest::qWait(static_cast<int>(std::chrono::milliseconds(WatchedStretch).count()));
        const std::chrono::milliseconds cpu = test::ProcessCpuTime(pid) - cpuBefore;
        const qint64 elapsed = clock.elapsed();
        const qint64 errors = simulator_->ErrorOutputBytes() - errorsBefore;
        QVERIFY(cpuBefore.count() >= 0);
        const QString taken = QStringLiteral("%1 ms of the processor and %2 bytes of error output in %3 ms")
                                  .arg(cpu.count())
                                  .arg(errors)
                                  .arg(elapsed);
        qInfo("%s", qPrintable(taken));
        QVERIFY2(cpu.count() * 3 <= elapsed && errors <= MaxErrorOutputBytes, qPrintable(taken));
        QVERIFY(simulator_->Running());
    }

    // A new node on the bus (hosting it when nobody does, joining the host
    // that does) asks for the modules' identity: the GJA answers in time.
    bool NewNodeAnswered()
    {
        QElapsedTimer clock;
        clock.start();
        newNode_ = std::make_unique<test::TCanPeerProgram>(
            QStringLiteral(VEXA_CAN_PEER_PROGRAM),
            PeerArguments(url_, {QStringLiteral("--identity"), QStringLiteral("0"), QStringLiteral("--every"),
                                 QStringLiteral("20")}));
        const bool answered = newNode_->AwaitReady() && newNode_->AwaitFrame(GjaIdentityId, AnswerAgainMs);
        qInfo("new node %s after %lld ms", answered ? "answered" : "not answered", clock.elapsed());
        return answered;
    }

    // The debug log's lines on the end of the connection; the time from the
    // loss to the interface's reopening is told.
    int LossLines() const
    {
        const QString log = simulator_->DebugLog();
        const QString loss = url_ + QStringLiteral(" lost: Interface closed: the bus's host closed the connection");
        qInfo("reopened %lld ms after the loss", LineTime(log, url_ + QStringLiteral(" reopen: success")) - LineTime(log, loss));
        return int(log.count(loss));
    }

    // The milliseconds at the head of the debug log's first line with `text`.
    static qint64 LineTime(const QString& log, const QString& text)
    {
        const qsizetype at = log.indexOf(text);
        const qsizetype start = log.lastIndexOf(QLatin1Char('\n'), at) + 1;
        return log.mid(start, log.indexOf(QLatin1Char('\t'), start) - start).toLongLong();
    }

    std::unique_ptr<test::TSimulatorProgram> simulator_;
    std::unique_ptr<test::TCanPeerProgram> host_;
    std::unique_ptr<test::TCanPeerProgram> newNode_;
    quint16 port_ = 0;
    QString url_;
    int sender_ = -1;
    std::string burst_;
};

VEXA_SIM_WINDOW_TEST_MAIN(LostBusTest)

#include "LostBusTest.moc"
