// The tool against the stand-in simulator as a program of its own: the
// announcements and the file notice cross between two processes, the program
// takes its commands on its input, a hung program costs the tool only the
// time-out, and two of them at once are both known to the tool.

#include "ToolTestEnvironment.h"

#include "platform/peerlink/PeerFolder.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/simlink/SimulatorLink.h"
#include "tool/StatusPanels.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <set>

using namespace vexa;
using namespace vexa::test;

namespace {

// Waits, with the event loop running, until the program has printed a line holding text.
bool WaitForOutput(QProcess& program, QString& output, const QString& text, int timeoutMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!output.contains(text) && clock.elapsed() < timeoutMs) {
        QTest::qWait(20);
        output += QString::fromLocal8Bit(program.readAllStandardOutput());
    }
    return output.contains(text);
}

} // namespace

class SimulatorPeerProgramTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareOfflineFirstStart();
        user_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(user_); }

    void theProgramPlaysTheSimulatorFromAnotherProcess()
    {
        TMainWindow window;
        QProcess program;
        program.start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM), {QStringLiteral("--folder"), DefaultPeerFolder()});
        QVERIFY(program.waitForStarted(30000));
        QString output;
        QVERIFY(WaitForOutput(program, output, QStringLiteral("simulator test peer")));
        // Its announcement reached the tool, which announced itself once in answer.
        QTRY_VERIFY_WITH_TIMEOUT(window.SimulatorLink()->SimulatorConnected(), 60000);
        QVERIFY(window.StatusPanels()->SimulatorConnected());
        QCOMPARE(window.SimulatorLink()->SimulatorWindow(), uint32_t(program.processId()));
        QVERIFY(WaitForOutput(program, output, QStringLiteral("message 5 ")));
        QCOMPARE(output.count(QStringLiteral("message 5 ")), 1);

        window.NotifySimulator(QStringLiteral("/tmp/backup.idt"), true);
        QVERIFY(WaitForOutput(program, output, QStringLiteral("file notice from %1: /tmp/backup.idt|")
                                                   .arg(window.SimulatorLink()->Id())));

        // Hung, it lets the tool wait no longer than the time-out.
        program.write("hang\n");
        QVERIFY(WaitForOutput(program, output, QStringLiteral("hung")));
        QElapsedTimer clock;
        clock.start();
        window.NotifySimulator(QStringLiteral("/tmp/again.idt"), true);
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(window.SimulatorLink()->SimulatorWindow(), 0u);

        // Answering again and then ending: its close is announced.
        program.write("answer\nquit\n");
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 60000);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!window.SimulatorLink()->SimulatorConnected());
        QVERIFY(!output.contains(QStringLiteral("/tmp/again.idt")));
    }

    void aKilledSimulatorIsShownGoneAndAHandOverToNobodySaysSo()
    {
        TMainWindow window;
        TStatusPanels* status = window.StatusPanels();
        const int field = status->PanelRect(TStatusPanel::Simulator).center().x();
        QProcess program;
        program.start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM), {QStringLiteral("--folder"), DefaultPeerFolder()});
        QVERIFY(program.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(window.SimulatorLink()->SimulatorConnected(), 60000);
        QCOMPARE(status->HintAt(field), QStringLiteral("Connected to VEXAsimulate. Click here to sync."));

        // Killed: it says nothing, its socket's end tells.
        program.kill();
        QVERIFY(program.waitForFinished(30000));
        QTRY_VERIFY(!window.SimulatorLink()->SimulatorConnected());
        QVERIFY(!status->SimulatorConnected());
        QCOMPARE(status->HintAt(field), QStringLiteral("Not connected to VEXAsimulate."));

        // A hand-over now reaches nobody, and the tool says so.
        window.NotifySimulator(QStringLiteral("/tmp/backup.idt"), true);
        QCOMPARE(status->Message(), QString::fromLatin1(SimulatorNotTakenText));
        QVERIFY(!status->SimulatorConnected());

        // A simulator started anew is connected again, and takes the next one.
        QProcess again;
        again.start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM), {QStringLiteral("--folder"), DefaultPeerFolder()});
        QVERIFY(again.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(window.SimulatorLink()->SimulatorConnected(), 60000);
        status->SetMessage({});
        window.NotifySimulator(QStringLiteral("/tmp/next.idt"), true);
        QString output;
        QVERIFY(WaitForOutput(again, output, QStringLiteral("/tmp/next.idt|")));
        QCOMPARE(status->Message(), QString());
        again.write("quit\n");
        QVERIFY(again.waitForFinished(30000));
    }

    void theToolStartsWithTwoSimulatorsAnnouncing()
    {
        QProcess first;
        QProcess second;
        QString firstOutput;
        QString secondOutput;
        for (auto [program, output] : {std::pair{&first, &firstOutput}, std::pair{&second, &secondOutput}}) {
            program->start(QStringLiteral(VEXA_SIM_TEST_PEER_PROGRAM), {QStringLiteral("--folder"), DefaultPeerFolder()});
            QVERIFY(program->waitForStarted(30000));
            QVERIFY(WaitForOutput(*program, *output, QStringLiteral("simulator test peer")));
        }
        const uint32_t firstId = uint32_t(first.processId());
        const uint32_t secondId = uint32_t(second.processId());

        TMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both are known; each heard the tool's start and the one announcement
        // more that a new simulator is given, and nothing else.
        TSimulatorLink& link = *window.SimulatorLink();
        QVERIFY(link.SimulatorConnected());
        QCOMPARE(link.Simulators(), (std::set<uint32_t>{firstId, secondId}));
        QVERIFY(WaitForOutput(first, firstOutput, QStringLiteral("message 5 ")));
        QVERIFY(WaitForOutput(second, secondOutput, QStringLiteral("message 5 ")));
        QTRY_VERIFY_WITH_TIMEOUT(!link.AnnouncementDue(), 30000);
        for (auto [program, output] : {std::pair{&first, &firstOutput}, std::pair{&second, &secondOutput}}) {
            program->write("quit\n");
            QVERIFY(program->waitForFinished(30000));
            *output += QString::fromLocal8Bit(program->readAllStandardOutput());
            QCOMPARE(output->count(QStringLiteral("message 5 ")), 2);
        }
        // Both have closed: none is left.
        QTRY_VERIFY(!link.SimulatorConnected());
    }

private:
    std::unique_ptr<ScriptedInteraction> user_;
};

VEXA_TOOL_TEST_MAIN(SimulatorPeerProgramTest)
#include "SimulatorPeerProgramTest.moc"
