// The System menu's error/event log commands, run in-process over the fake
// port with the master-module emulator holding both logs: the menu items,
// the get-application question's three answers, the log shown in the viewer,
// a close while the master is identified, and a clear that restarts the master.

#include "FakeToolLine.h"
#include "ToolTestEnvironment.h"

#include "FakeMasterConnection.h"
#include "MasterIdentities.h"
#include "MasterLogStore.h"
#include "MasterWholeApplication.h"
#include "PlatformInput.h"

#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "link/VirtualClock.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ErrorLog.h"
#include "model/IDPCommands.h"
#include "model/LogRecord.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/LastChanceHandler.h"
#include "tool/LogDlg.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

const char* const GetFirst = "To guarantee that your error/event log is shown correctly it is recommended that you "
                             "first get the application from the master module. Do you want to get the application?";

struct FakeLine {
    TVirtualClock clock;
    std::unique_ptr<TFakeMasterConnection> master;
    TWholeMaster whole;
    TMasterLogStore logs;

    TStartOptions Options()
    {
        TStartOptions options;
        options.makeLinkPort = [this] {
            auto made = std::make_unique<TFakeLinkPort>(clock);
            master = std::make_unique<TFakeMasterConnection>(*made);
            TeachWholeApplication(master->Emulator(), whole);
            logs.Protocol = whole.Report.Protocol;
            TeachLogCommands(master->Emulator(), logs);
            return made;
        };
        return options;
    }
    int Requests(uint16_t command) { return master->Emulator().RequestCount(command); }
    void Detach() { master.reset(); }
};

QString WriteApplication(const QTemporaryDir& dir, TModuleType master = mtHVQ)
{
    TApplInfo appl;
    appl.AddModule(MakeModuleId(master, 0))->Name1 = "Crane";
    auto channel = std::make_unique<TChannel>(ctDIN);
    channel->SetId(MakeChannelId(ctDIN, master, 0, 1));
    channel->Name1 = "Door";
    appl.AddChannel(std::move(channel));
    const QString name = dir.filePath(QStringLiteral("app.idt"));
    appl.SaveToFile(name.toStdString());
    return name;
}

// Runs fn with the log viewer once it shows modally, then closes it. The watch
// looks for the viewer while it lives: a test keeps it as a local, so that a
// watch whose viewer never showed ends with its test instead of closing a later
// test's viewer and writing into this test's finished locals.
class TLogViewerWatch {
public:
    explicit TLogViewerWatch(std::function<void(TLogDialog&)> fn) : fn_(std::move(fn))
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] { Look(); });
        poll_.start(5);
    }

private:
    void Look()
    {
        auto* dialog = qobject_cast<TLogDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll_.stop();
        fn_(*dialog);
        dialog->reject();
    }

    std::function<void(TLogDialog&)> fn_;
    QTimer poll_;
};

} // namespace

class ErrorLogCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareFakeLineStart();
        interaction_ = InstallScriptedInteraction();
    }
    void cleanup() { RemoveScriptedInteraction(interaction_); }

    void systemMenuHoldsTheLogCommands()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        auto* get = window->findChild<QAction*>("miGetErrorEventLog");
        auto* clearErrors = window->findChild<QAction*>("miClearErrorLog");
        auto* clearEvents = window->findChild<QAction*>("miClearEventLog");
        QVERIFY(get && clearErrors && clearEvents);
        QVERIFY(window->SystemMenu()->actions().contains(get));
        QCOMPARE(get->text(), QStringLiteral("Get err&or/event log..."));
        QCOMPARE(get->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
        QCOMPARE(get->statusTip(), QStringLiteral("Get and display the error/event log"));
        QCOMPARE(clearErrors->text(), QStringLiteral("Clear error log"));
        QCOMPARE(clearErrors->statusTip(), QStringLiteral("Empties the error log in the master module"));
        QCOMPARE(clearEvents->text(), QStringLiteral("Clear event log"));
        QCOMPARE(clearEvents->statusTip(), QStringLiteral("Empties the event log in the master module"));
        QVERIFY(window->LogDialog());
        line.Detach();
        program.Finish();
    }

    void answersToTheGetApplicationQuestion()
    {
        QTemporaryDir dir;
        FakeLine line;
        line.logs.Events = {LogRecordBytes({24, 3, 1, 8, 0, 0}, MakeChannelId(ctDIN, mtHVQ, 0, 1), 1, 1, 0)};
        line.logs.EventClearedBy = {"ole@pc1", "Ole", {24, 1, 2, 3, 4, 5}};
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir));

        // Cancel: nothing more.
        interaction_->answers = {mrCancel};
        window->miGetErrorEventLogClick();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(GetFirst));
        QCOMPARE(interaction_->shown[0].buttons, unsigned(mbYes | mbNo | mbCancel));
        QCOMPARE(line.Requests(cmdGetLog), 0);

        // No: identified directly, the log read and shown.
        interaction_->shown.clear();
        interaction_->answers = {mrNo};
        int eventRows = 0;
        QString clearedBy, firstName;
        const TLogViewerWatch watch([&](TLogDialog& dialog) {
            eventRows = dialog.sgEvents->rowCount();
            clearedBy = dialog.lblEventClearedById->text();
            firstName = dialog.sgEvents->item(0, 1)->text();
        });
        window->miGetErrorEventLogClick();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QVERIFY(window->GetSucceeded());
        QVERIFY(line.Requests(cmdGetLog) >= 2);
        QCOMPARE(eventRows, 1);
        QCOMPARE(clearedBy, QStringLiteral("ole@pc1"));
        QCOMPARE(firstName, QStringLiteral("Door"));
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Get OK")));
        // Hiding the viewer emptied the log.
        QCOMPARE(window->ErrorLog().GetCount(), size_t(0));

        // Yes: the get runs first; this master holds no application, so the get fails and no log is read.
        interaction_->shown.clear();
        interaction_->answers = {mrYes};
        const int before = line.Requests(cmdGetLog);
        window->miGetErrorEventLogClick();
        QVERIFY(!window->GetSucceeded());
        QCOMPARE(line.Requests(cmdGetLog), before);
        line.Detach();
        program.Finish();
    }

    // "No": the master is identified outside a progress window, and a close
    // of the main window as the window manager sends it meanwhile is held
    // back by that wait. It ends the command before the log's progress window
    // (which would drop it), then ends the program; the log is never read.
    void aCloseWhileTheMasterIsIdentifiedEndsTheCommand()
    {
        QTemporaryDir dir;
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir));
        QWindow* handle = window->windowHandle();
        QVERIFY(handle);
        // Nothing runs the fake clock before the identification's wait for
        // its reply, which the master gives 30 ms after the request: the close
        // comes 10 ms into that wait, once the master has the request.
        line.master->Emulator().TurnaroundUs = 30'000;
        const int identifies = line.Requests(cmdIdentify);
        bool closed = false;
        line.clock.ScheduleAfter(10'000, [&] {
            closed = line.Requests(cmdIdentify) == identifies + 1 && window->Link()->Waiting();
            PostWindowClose(handle);
            HandOnAsAWaitDoes();
        });
        // On the old way the log showed: closed at once, so the test ends.
        bool logShown = false;
        const TLogViewerWatch watch([&](TLogDialog&) { logShown = true; });
        interaction_->shown.clear();
        interaction_->answers = {mrNo};
        window->miGetErrorEventLogClick();
        QVERIFY(closed);
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
        QVERIFY(!logShown);
        QCOMPARE(line.Requests(cmdGetLog), 0);
        // The get-application question only: the saved document asks nothing at the close.
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(GetFirst));
        line.Detach();
        program.Finish();
    }

    void clearingTheErrorLogRestartsTheMaster()
    {
        FakeLine line;
        line.logs.Errors = {LogRecordBytes({24, 3, 1, 8, 0, 0}, 0x0101, 0, 1, 4)};
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        interaction_->answers = {mrNo};
        window->miClearErrorLogClick();
        QCOMPARE(line.Requests(cmdClearLog), 0);

        interaction_->shown.clear();
        interaction_->answers = {mrYes};
        window->miClearErrorLogClick();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].kind, mkWarning);
        QVERIFY(interaction_->shown[0].text.starts_with("The entire error log in the master module will be cleared."));
        QCOMPARE(line.logs.Clears.size(), size_t(1));
        QCOMPARE(line.logs.Clears[0][94], uint8_t(3));
        QVERIFY(line.logs.Errors.empty());
        QCOMPARE(line.whole.Application.Controls, std::vector<uint16_t>{1});
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Send OK")));
        line.Detach();
        program.Finish();
    }

    void wyk2MasterHasNoLog()
    {
        QTemporaryDir dir;
        FakeLine line;
        line.whole.Report = MasterOfType(mtWYK2);
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir, mtWYK2));
        interaction_->shown.clear();
        interaction_->answers = {mrNo};
        window->miGetErrorEventLogClick();
        QCOMPARE(interaction_->shown.size(), size_t(2));
        QCOMPARE(interaction_->shown[1].text, std::string("The current master module does not support error/event log."));
        QCOMPARE(interaction_->shown[1].kind, mkInformation);
        QCOMPARE(line.Requests(cmdGetLog), 0);
        line.Detach();
        program.Finish();
    }

    void offlineCommandsSayNotConnected()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->Link()->SetOpen(false);
        window->miGetErrorEventLogClick();
        window->miClearErrorLogClick();
        window->miClearEventLogClick();
        QCOMPARE(interaction_->shown.size(), size_t(3));
        for (const auto& shown : interaction_->shown)
            QCOMPARE(shown.text, std::string("Not connected to a master module. Please connect and try again."));
        line.Detach();
        program.Finish();
    }

    void openingAnIdeFileShowsTheViewer()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("crane.ide"));
        {
            TApplInfo appl;
            appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
            TErrorLog log;
            log.Add(std::make_unique<TLogRecord>(0, 4, 0, 0, 0x0101, 45000.25, &appl));
            log.Add(std::make_unique<TLogRecord>(0, 5, 0, 0, 0x0101, 45000.5, &appl));
            log.SaveToFile(name.toStdString(), appl);
        }
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        int errorRows = 0;
        const TLogViewerWatch watch([&](TLogDialog& dialog) { errorRows = dialog.sgErrors->rowCount(); });
        window->OpenFile(name);
        QVERIFY2(interaction_->shown.empty(), interaction_->shown.empty() ? "" : interaction_->shown[0].text.c_str());
        QCOMPARE(errorRows, 2);
        QCOMPARE(window->ErrorLog().GetCount(), size_t(0));
        line.Detach();
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(ErrorLogCommandsTest)
#include "ErrorLogCommandsTest.moc"
