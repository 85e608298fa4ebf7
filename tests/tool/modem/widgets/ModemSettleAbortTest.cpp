// The Abort while the first request of a command waits for the line to
// settle. After a modem call is made, the rest of the modem's result line may
// reach the link while no request runs: the next command's first request then
// tells the master to stop first and waits for the line to fall quiet (1.5 s
// over a modem, 260 ms on a serial line) before it goes out. An Abort in that
// wait ends the command there: the request never goes out, the command ends
// with "Transmission aborted" and no box, and the next command works. Run
// in-process over the fake port with the master-module emulator; the Esc comes
// through the window system, at a time of the port's clock.

#include "CraneApplicationFile.h"
#include "FakeToolLine.h"
#include "PlatformInput.h"

#include "link/ComInterface.h"
#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/MainWindow.h"
#include "tool/StatusPanels.h"
#include "tool/send/SendAppDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

class ModemSettleAbortTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareFakeLineStart();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void abortWhileTheLineSettlesSendsNothing_data()
    {
        QTest::addColumn<bool>("modem");
        QTest::addColumn<int>("quietMs");
        QTest::newRow("over a modem") << true << 1500;
        QTest::newRow("on the serial line") << false << 260;
    }

    void abortWhileTheLineSettlesSendsNothing()
    {
        QFETCH(bool, modem);
        QFETCH(int, quietMs);

        FakeToolLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        auto* progress = window->findChild<TCommProgressDlg*>(QStringLiteral("CommProgressDlg"));
        QVERIFY(progress && line.port);
        // The master holds an application, sent on the serial line.
        QTemporaryDir dir;
        window->OpenFile(WriteCraneApplication(dir));
        QTimer send;
        connect(&send, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TSendAppDlg*>(QApplication::activeModalWidget()))
                dialog->btnSend->click();
        });
        send.start(10);
        QVERIFY(window->miSendClick());
        send.stop();
        QCOMPARE(line.whole.Application.ChannelIds.size(), size_t(3));
        // An empty document, which only the next get fills.
        window->ApplInfo().Saved = true;
        window->SetDocument(0, {}, true);
        QCOMPARE(window->ApplInfo().GetChannelCount(), size_t(0));

        if (modem)
            window->Link()->SetModemConnection(true, 9600);

        // A byte comes while no request runs (over a modem, the end of its
        // result line): the next request settles the line first.
        line.port->SendToTool({'\n'}, line.port->BaudRate());
        line.clock.RunFor(100'000);

        // Esc halfway through the quiet time after the stop frame. Nothing
        // runs the port's clock before the command's first wait: the stop
        // frame goes out at the clock's present time.
        const size_t writesBefore = line.port->Writes().size();
        const size_t requestsBefore = line.master->Emulator().Requests().size();
        const int64_t startUs = line.clock.NowUs();
        bool settling = false;
        size_t requestsAtAbort = 0;
        line.clock.ScheduleAfter(int64_t(quietMs) * 1000 / 2, [&] {
            const auto& writes = line.port->Writes();
            settling = window->Link()->State() == lsSettling && progress->isVisible()
                       && writes.size() == writesBefore + 1 && writes.back().TimeUs >= startUs
                       && writes.back().Bytes.size() >= 2
                       && (writes.back().Bytes[0] | writes.back().Bytes[1] << 8) == cmdStop;
            requestsAtAbort = line.master->Emulator().Requests().size();
            PostKeyClick(progress->windowHandle(), Qt::Key_Escape);
            HandOnAsAWaitDoes();
        });
        window->miGetClick();
        QVERIFY(settling);
        QVERIFY(progress->Aborted());
        QVERIFY(!progress->isVisible());
        QVERIFY(!window->GetSucceeded());

        // The stop frame alone went out, and nothing after the Esc.
        std::string after;
        const auto& requests = line.master->Emulator().Requests();
        for (size_t i = requestsBefore; i < requests.size(); ++i)
            after += std::to_string(requests[i].GetCommand()) + " ";
        QCOMPARE(requestsAtAbort, requestsBefore + 1);
        QVERIFY2(requests.size() == requestsAtAbort, after.c_str());
        QCOMPARE(line.port->Writes().size(), writesBefore + 1);
        // Silently: no box, the status says so.
        QVERIFY(interaction_->shown.empty());
        QVERIFY2(window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Transmission aborted")),
                 qPrintable(window->StatusPanels()->LinkStatus()));

        // The next command reads the master's application.
        window->miGetClick();
        QVERIFY2(window->GetSucceeded(), qPrintable(window->StatusPanels()->LinkStatus()));
        QVERIFY(interaction_->shown.empty());
        QCOMPARE(window->ApplInfo().Description, std::string("Crane north"));
        QCOMPARE(window->ApplInfo().GetChannelCount(), size_t(3));
        line.Detach();
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ModemSettleAbortTest)
#include "ModemSettleAbortTest.moc"
