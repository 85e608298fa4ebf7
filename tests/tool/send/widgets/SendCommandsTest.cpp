// The Send and Get commands of the development tool, run in-process without a
// display over the fake port with the master-module emulator holding a whole
// application: the System menu and toolbar, the send dialog, "/send" with its
// exit status, the save question's send-now answer, and Get into the empty
// document.

#include "RunningTestMark.h"
#include "ToolTestEnvironment.h"

#include "FakeToolLine.h"
#include "FileTextRefusal.h"

#include "link/ApplicationReceive.h"
#include "link/ComInterface.h"
#include "link/FakeLinkPort.h"
#include "desktop/VX.h"
#include "editors/InfoDlg.h"
#include "link/VirtualClock.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "platform/protect/StartupKey.h"
#include "tool/CommandLine.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/pages/ModulePageSet.h"
#include "tool/pages/ModuleTabSheet.h"
#include "tool/send/SendAppDlg.h"
#include "tool/StatusPanels.h"
#include "tool/ToolMessages.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace vexa;
using namespace vexa::test;

namespace {

// The same text appears in the send dialog's info label when offline and in the one message of a
// Get attempted offline.
const char* const NotConnected = "Not connected to a master module. Please connect and try again.";

using FakeLine = FakeToolLine;

// Every channel goes on the HVQ master, module 0.
void AddChannel(TApplInfo& appl, uint8_t kind, uint8_t number, const std::string& name)
{
    auto channel = std::make_unique<TChannel>(kind);
    channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
    channel->Name1 = name;
    appl.AddChannel(std::move(channel));
}

// A correct application: an HVQ master with three channels.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    AddChannel(appl, ctVIN, 1, "Boom angle");
    AddChannel(appl, ctDOUT, 4, "Horn");
    AddChannel(appl, ctECNT, 0, "Lifts");
    // Checked again after Get, which shows that the description travels with a send and comes
    // back.
    appl.Description = "Crane north";
}

// Two channels on one pin: the check finds errors.
void AddPinConflict(TApplInfo& appl)
{
    // The same DIN pin 5 and DOUT pin 0 that SendCheckTest shows raise a shared-pin error.
    appl.AddModule(MakeModuleId(mtNuv, 0));
    auto din = std::make_unique<TChannel>(ctDIN);
    din->SetId(MakeChannelId(ctDIN, mtNuv, 0, 5));
    appl.AddChannel(std::move(din));
    auto dout = std::make_unique<TChannel>(ctDOUT);
    dout->SetId(MakeChannelId(ctDOUT, mtNuv, 0, 0));
    appl.AddChannel(std::move(dout));
}

QString WriteApplication(const QTemporaryDir& dir, bool withErrors = false)
{
    TApplInfo appl;
    FillApplication(appl);
    if (withErrors)
        AddPinConflict(appl);
    // The file name is always "app.idt", so a second call in the same folder overwrites the first.
    const QString name = dir.filePath(QStringLiteral("app.idt"));
    appl.SaveToFile(name.toStdString());
    return name;
}

// Runs fn with a dialog of type Dialog once it shows modally.
template <class Dialog>
void WhenModalShows(std::function<void(Dialog*)> fn, const vexa::testing::TRunningTestMark& test = {})
{
    // A zero timer fires on the next pass of whichever event loop runs, including a modal dialog's
    // own loop. It checks the active modal widget and reschedules itself until a Dialog is found,
    // so it polls until the dialog opens.
    QTimer::singleShot(0, [fn, test] {
        // Its test ended: fn may have gone with it.
        if (!test.StillRunning())
            return;
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            fn(dialog);
        else
            WhenModalShows<Dialog>(fn, test);
    });
}

// Runs fn with the send dialog once it shows modally.
void WhenSendDialogShows(std::function<void(TSendAppDlg&)> fn, const vexa::testing::TRunningTestMark& test = {})
{
    QTimer::singleShot(0, [fn, test] {
        if (!test.StillRunning())
            return;
        // The cast is null until the send dialog is the active modal widget, so this keeps
        // polling.
        auto* dialog = qobject_cast<TSendAppDlg*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenSendDialogShows(fn, test);
            return;
        }
        fn(*dialog);
    });
}

// The send dialog's warnings as it shows them (an entry's rows indented by two
// blanks below it); the dialog is cancelled.
QStringList SendDialogWarnings(TMainWindow& window)
{
    QStringList warnings;
    // The callback must be set up before miSendClick. That call runs the dialog modally and
    // returns only once the callback has cancelled it.
    WhenSendDialogShows([&warnings](TSendAppDlg& dialog) {
        for (int i = 0; i < dialog.tvWarnings->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* node = dialog.tvWarnings->topLevelItem(i);
            warnings << node->text(0);
            // Only one level of children is read.
            for (int k = 0; k < node->childCount(); ++k)
                warnings << QStringLiteral("  ") + node->child(k)->text(0);
        }
        dialog.btnCancel->click();
    });
    window.miSendClick();
    return warnings;
}

class MessageCatcher : public QObject {
public:
    // Each tool message is stored as its message code and its LParam.
    std::vector<std::pair<int, std::intptr_t>> messages;

protected:
    void customEvent(QEvent* event) override
    {
        // Every other event type is ignored.
        if (event->type() == TToolMessageEvent::EventType()) {
            const auto* message = static_cast<TToolMessageEvent*>(event);
            messages.emplace_back(message->Message(), message->LParam());
        }
    }
};

} // namespace

class SendCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareFakeLineStart();
        // Deleting the backup means BackupFileExists reports only what this test wrote.
        DeleteBackupFile();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        // These globals are set by commands and tests, so they are reset for the next test.
        CommandLineSend = false;
        SetStartupKeyId("");
        SetStartupKeyLabel("");
        RemoveScriptedInteraction(interaction_);
    }

    void systemMenuAndToolbarFollowLinkAndApplication()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        QVERIFY(window->SystemMenu());
        QCOMPARE(window->SystemMenu()->title(), QStringLiteral("&System"));
        auto* miSend = window->findChild<QAction*>("miSend");
        auto* miGet = window->findChild<QAction*>("miGet");
        auto* sbSend = window->findChild<QAction*>("sbSend");
        auto* sbGet = window->findChild<QAction*>("sbGet");
        QVERIFY(miSend && miGet && sbSend && sbGet);
        QCOMPARE(miSend->text(), QStringLiteral("&Send application..."));
        QCOMPARE(miSend->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(miSend->statusTip(), QStringLiteral("Send current application to VEXA system"));
        QCOMPARE(sbSend->statusTip(), miSend->statusTip());
        QCOMPARE(miGet->text(), QStringLiteral("&Get application"));
        QCOMPARE(miGet->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(miGet->statusTip(), QStringLiteral("Get application from VEXA system"));
        QCOMPARE(sbGet->statusTip(), miGet->statusTip());

        // Online with the empty document: only Get.
        QVERIFY(LinkOnline);
        // With the empty document, Send is disabled while Get is enabled.
        QVERIFY(!miSend->isEnabled());
        QVERIFY(!sbSend->isEnabled());
        QVERIFY(miGet->isEnabled());
        QVERIFY(sbGet->isEnabled());

        QTemporaryDir dir;
        window->OpenFile(WriteApplication(dir));
        // Opening a file enables Send on both menu and toolbar.
        QVERIFY(miSend->isEnabled());
        QVERIFY(sbSend->isEnabled());

        // A channel chosen in the send dialog: its module's page shows it.
        const TChannelId horn = MakeChannelId(ctDOUT, mtHVQ, 0, 4);
        // The message is posted with the channel id as LParam. It is handled only once posted
        // events are delivered.
        PostToolMessage(window, WM_GOTOCHANNEL, 0, horn);
        QCoreApplication::sendPostedEvents(window);
        QCOMPARE(window->CurrentChannelId(), int(horn));
        QCOMPARE(window->PageControl()->currentWidget(),
                 static_cast<QWidget*>(window->ModulePages().PageOf(MakeModuleId(mtHVQ, 0))));

        // Offline: the menu item still opens the dialog, the buttons wait for the link.
        window->Link()->SetOpen(false);
        QVERIFY(!LinkOnline);
        // Offline, the menu's Send stays enabled so that its dialog can say it is not connected.
        // The toolbar Send and both Gets are disabled.
        QVERIFY(miSend->isEnabled());
        QVERIFY(!sbSend->isEnabled());
        QVERIFY(!miGet->isEnabled());
        QVERIFY(!sbGet->isEnabled());
        // Every test detaches the fake line before Finish.
        line.Detach();
        program.Finish();
    }

    void sendDialogShowsDefaultsAndGivesTheChoices()
    {
        LinkOnline = true;
        TApplInfo appl;
        FillApplication(appl);
        MessageCatcher target;
        TSendAppDlg dialog(appl, &target, true);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Send application"));
        QCOMPARE(dialog.factoryItems->checkedId(), 1);
        QCOMPARE(dialog.adjustableItems->checkedId(), 0);
        QCOMPARE(dialog.storedItems->checkedId(), 0);
        // The defaults give WParam 1 and LParam 0.
        QCOMPARE(dialog.Choices().WParam, 1);
        QCOMPARE(dialog.Choices().LParam, 0);
        QVERIFY(dialog.btnSend->isEnabled());
        QCOMPARE(dialog.lblInfo->text().toStdString(), std::string(MasterStoppedText));
        QCOMPARE(dialog.VX->Face(), feWarning);
        QCOMPARE(dialog.VX->toolTip().toStdString(), std::string(SendAppHint));
        QCOMPARE(dialog.tvErrors->topLevelItem(0)->text(0), QStringLiteral("No errors"));
        QVERIFY(dialog.imNoError->isVisibleTo(&dialog));

        dialog.factoryItems->button(0)->click();
        dialog.adjustableItems->button(1)->click();
        dialog.storedItems->button(2)->click();
        // Factory 0, adjustable 1 and stored 2 give WParam 2 and LParam 2.
        QCOMPARE(dialog.Choices().WParam, 2);
        QCOMPARE(dialog.Choices().LParam, 2);

        // A channel's node shows the channel in the main window.
        QTreeWidgetItem* channels = dialog.tvStat->topLevelItem(1);
        // Top item 1 is the channels; its first kind's first leaf is the application's first
        // channel.
        QTreeWidgetItem* first = channels->child(0)->child(0);
        dialog.tvStat->setCurrentItem(first);
        // Selecting a node posts WM_GOTOCHANNEL to the target, so posted events are delivered
        // before the catcher is read.
        QCoreApplication::sendPostedEvents(&target);
        QCOMPARE(target.messages.size(), size_t(1));
        QCOMPARE(target.messages[0].first, int(WM_GOTOCHANNEL));
        QCOMPARE(target.messages[0].second, std::intptr_t(appl.Channels().front()->GetId()));

        // Offline: checked again, not connected, Send disabled.
        LinkOnline = false;
        // The broadcast makes the open dialog run its check again and show the not-connected text.
        BroadcastToolMessage(WM_ONLINECHANGED, 0);
        QCoreApplication::sendPostedEvents(&dialog);
        QVERIFY(!dialog.btnSend->isEnabled());
        QCOMPARE(dialog.lblInfo->text().toStdString(), std::string(NotConnected));
    }

    void errorsBlinkAndKeepSendDisabled()
    {
        LinkOnline = true;
        TApplInfo appl;
        FillApplication(appl);
        AddPinConflict(appl);
        TSendAppDlg dialog(appl, nullptr, false);
        dialog.show();
        QVERIFY(!dialog.btnSend->isEnabled());
        QCOMPARE(dialog.VX->Face(), feError);
        QCOMPARE(dialog.tvErrors->topLevelItem(0)->text(0), QStringLiteral("Shared pin conflict: 2"));
        // The error picture toggles on each 500 ms tick of Timer1.
        QCOMPARE(dialog.Timer1->interval(), 500);
        QVERIFY(dialog.Timer1->isActive());
        QVERIFY(dialog.imNoError->isHidden());
        const bool shown = !dialog.imError->isHidden();
        // Each tick flips the error picture, and its background hides and shows with it. Two ticks
        // restore the start.
        dialog.Timer1Timer();
        QCOMPARE(!dialog.imError->isHidden(), !shown);
        QCOMPARE(dialog.bgError->isHidden(), dialog.imError->isHidden());
        dialog.Timer1Timer();
        QCOMPARE(!dialog.imError->isHidden(), shown);
        // No hint tooltip is shown while there are errors.
        QVERIFY(dialog.VX->toolTip().isEmpty());
    }

    void commandLineSendRunsWithoutDialogAndEndsTheProgram()
    {
        QTemporaryDir dir;
        FakeLine line;
        TProgramBody program(line.Options({"/send", WriteApplication(dir)}));
        program.Start();
        // With "/send", Start sends at once without the dialog and marks the program as ending.
        QVERIFY(program.Ending());
        QVERIFY2(interaction_->shown.empty(),
                 interaction_->shown.empty() ? "" : interaction_->shown.front().text.c_str());
        // The event loop returns exit status 0.
        QCOMPARE(program.RunEventLoop(), 0);
        // The master received all three channels, and the document is marked sent.
        QCOMPARE(line.whole.Application.ChannelIds.size(), size_t(3));
        QVERIFY(program.MainWindow()->ApplInfo().Sent);
        // The dialog's defaults: adjustables stay those of the master.
        QCOMPARE(line.whole.Channels.AdjustablesReceived, 0);
        // A backup is written before the send.
        QVERIFY(BackupFileExists());
        line.Detach();
        program.Finish();
    }

    void commandLineSendOfFaultyApplicationShowsTheDialogAndFails()
    {
        QTemporaryDir dir;
        FakeLine line;
        bool shown = false;
        // Set up before Start, because Start opens the dialog modally when the application has
        // errors.
        WhenSendDialogShows([&shown](TSendAppDlg& dialog) {
            shown = true;
            QVERIFY(!dialog.btnSend->isEnabled());
            dialog.btnCancel->click();
        });
        TProgramBody program(line.Options({"/send", WriteApplication(dir, true)}));
        program.Start();
        QVERIFY(shown);
        // Cancelling the dialog gives exit status 1, and nothing reaches the master.
        QCOMPARE(program.RunEventLoop(), 1);
        QVERIFY(line.whole.Application.ChannelIds.empty());
        line.Detach();
        program.Finish();
    }

    void commandLineSendThatFailsOnTheLineExitsNonZero()
    {
        QTemporaryDir dir;
        FakeLine line;
        // The master reports type WYK8, so the send stops with one "Invalid OS id" message and
        // exit status 1.
        line.whole.Report = MasterOfType(mtWYK8);
        TProgramBody program(line.Options({"/send", WriteApplication(dir)}));
        program.Start();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QVERIFY(interaction_->shown[0].text.starts_with("Invalid OS id: "));
        QCOMPARE(program.RunEventLoop(), 1);
        QVERIFY(line.whole.Application.ChannelIds.empty());
        line.Detach();
        program.Finish();
    }

    void saveQuestionSendsNowThroughTheSendCommand()
    {
        QTemporaryDir dir;
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir));
        window->ApplInfo().Sent = false;
        // The first question is answered Yes, the send-now answer. The dialog then sends, and
        // QuerySaveChanges returns true.
        interaction_->answers = {mrYes};
        WhenSendDialogShows([](TSendAppDlg& dialog) {
            QVERIFY(dialog.btnSend->isEnabled());
            dialog.btnSend->click();
        });
        QVERIFY(window->QuerySaveChanges(true));
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(NotSentQuestion));
        QCOMPARE(line.whole.Application.ChannelIds.size(), size_t(3));
        QVERIFY(window->ApplInfo().Sent);
        line.Detach();
        program.Finish();
    }

    void getFillsTheEmptyDocumentAndAFailedGetEmptiesIt()
    {
        QTemporaryDir dir;
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir));
        // The backup written before the send leaves the document unsaved as it was.
        window->ApplInfo().Saved = false;
        window->ApplInfo().Sent = false;
        WhenSendDialogShows([](TSendAppDlg& dialog) { dialog.btnSend->click(); });
        // Send marks the document sent but leaves it unsaved, and writes a backup.
        QVERIFY(window->miSendClick());
        QVERIFY(!window->ApplInfo().Saved);
        QVERIFY(window->ApplInfo().Sent);
        QVERIFY(BackupFileExists());
        // The document is marked saved before SetDocument replaces it with an empty one.
        window->ApplInfo().Saved = true;
        window->SetDocument(0, {}, true);

        // Get fills the empty document without a message. It has no file name, and the link status
        // ends in "Get OK".
        window->miGetClick();
        QVERIFY(interaction_->shown.empty());
        QVERIFY(window->GetSucceeded());
        QCOMPARE(window->DocumentKind(), int(dkNoFile));
        QCOMPARE(window->Documents().DocumentName(), std::string(NoNameFileName));
        QCOMPARE(window->ApplInfo().GetChannelCount(), size_t(3));
        QCOMPARE(window->ApplInfo().Description, std::string("Crane north"));
        QVERIFY(window->StatusPanels()->LinkStatus().endsWith(QStringLiteral("Get OK")));
        QVERIFY(BackupFileExists());

        // With a no-reply fault injected into the emulator, Get fails with one message and leaves
        // an empty document.
        line.master->Emulator().InjectFault({TFaultKind::NoReply}, 40);
        window->miGetClick();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(window->DocumentKind(), int(dkEmpty));
        QVERIFY(window->ApplInfo().IsEmpty());
        line.Detach();
        program.Finish();
    }

    // The private folder is tidy after a normal exit: the backup goes with the
    // previous version its second save kept and the graph log handed to the
    // simulator beside it.
    void exitLeavesNoBackupFiles()
    {
        QTemporaryDir dir;
        FakeLine line;
        // Held in a unique_ptr so the program can be destroyed before the folder is checked.
        auto program = std::make_unique<TProgramBody>(line.Options());
        program->Start();
        TMainWindow* window = program->MainWindow();
        window->OpenFile(WriteApplication(dir));
        // A second send keeps the previous version beside the backup as "backup.id%".
        for (int send = 0; send < 2; ++send) {
            WhenSendDialogShows([](TSendAppDlg& dialog) { dialog.btnSend->click(); });
            QVERIFY(window->miSendClick());
        }
        const QDir folder = QFileInfo(BackupFilePath()).dir();
        QVERIFY(folder.exists(QStringLiteral("backup.idt")));
        QVERIFY(folder.exists(QStringLiteral("backup.id%")));
        // The test creates the graph log itself, since nothing in the test writes it.
        QFile graph(folder.filePath(QStringLiteral("backup.idl")));
        QVERIFY(graph.open(QIODevice::WriteOnly));
        graph.close();
        line.Detach();
        program->Finish();
        // All three files are gone once the program is destroyed.
        program.reset();
        for (const char* name : {"backup.idt", "backup.id%", "backup.idl"})
            QVERIFY2(!folder.exists(QString::fromLatin1(name)), name);
    }

    // A file saved before the FMI texts had a length may hold one longer than
    // the master keeps: the send dialog warns of it before anything is sent.
    void sendWarnsOfAnOverLongFmiTextBeforeItStarts()
    {
        QTemporaryDir dir;
        TApplInfo appl;
        FillApplication(appl);
        TModule* j1939 = appl.AddModule(MakeModuleId(mtGJF2, 0));
        j1939->FmiTexts[3][0] = "Hydraulic oil pressure too low";
        // The application is saved and opened again, so the over-long FMI text is read from the
        // file.
        const QString name = dir.filePath(QStringLiteral("older.idt"));
        appl.SaveToFile(name.toStdString());
        const QString expected = QString::fromStdString(j1939->GetFullDesignation())
                                 + QStringLiteral(", FMI text 3, language 1: \"Hydraulic oil pressure too low\" "
                                                  "arrives as \"Hydraulic oil pressure to\" (longer than it keeps)");

        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(name);
        const QStringList warnings = SendDialogWarnings(*window);
        QVERIFY2(warnings.contains(QStringLiteral("Texts the master receives changed: 1")),
                 qPrintable(warnings.join(QLatin1Char('\n'))));
        QVERIFY2(warnings.contains(QStringLiteral("  ") + expected), qPrintable(warnings.join(QLatin1Char('\n'))));
        // The dialog was cancelled, so nothing was sent.
        QVERIFY(line.whole.Application.ChannelIds.empty());
        line.Detach();
        program.Finish();
    }

    // A "€" typed into File > Info's description and comment is saved as a
    // file holds it, but the master's code page lacks it: the send dialog
    // names both among the texts the master receives changed, before
    // anything is sent.
    void sendWarnsOfADescriptionAndCommentTheMasterReceivesChanged()
    {
        QTemporaryDir dir;
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        // The user who sends is written into the application too: one whose
        // name the master shows.
        SetStartupKeyId("engineer@workshop");
        SetStartupKeyLabel("Service engineer");
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteApplication(dir));
        WhenModalShows<TInfoDlg>([](TInfoDlg* info) {
            info->edApplDesc->setFocus();
            info->edApplDesc->end(false);
            // keyClicks types the ASCII text; "€" goes through TypeText.
            QTest::keyClicks(info->edApplDesc, QStringLiteral(" "));
            vexa::testing::TypeText(info->edApplDesc, QStringLiteral("€"));
            info->meComm->setFocus();
            QTest::keyClicks(info->meComm, QStringLiteral("Serial 4711 "));
            vexa::testing::TypeText(info->meComm, QStringLiteral("€"));
            info->btnOk->click();
        });
        window->findChild<QAction*>("miInfo")->trigger();
        // After OK, the description and comment hold the "€" as typed.
        QCOMPARE(QString::fromStdString(window->ApplInfo().GetDescription()), QStringLiteral("Crane north €"));
        QCOMPARE(QString::fromStdString(window->ApplInfo().GetComment()), QStringLiteral("Serial 4711 €"));

        const QStringList warnings = SendDialogWarnings(*window);
        const QString all = warnings.join(QLatin1Char('\n'));
        // Two changed texts: the description and the comment, each arriving with "?" for "€".
        QVERIFY2(warnings.contains(QStringLiteral("Texts the master receives changed: 2")), qPrintable(all));
        QVERIFY2(warnings.contains(QStringLiteral("  Application, Description: \"Crane north €\" arrives as "
                                                  "\"Crane north ?\" (it cannot show \"€\")")),
                 qPrintable(all));
        QVERIFY2(warnings.contains(QStringLiteral("  Application, Comment: \"Serial 4711 €\" arrives as "
                                                  "\"Serial 4711 ?\" (it cannot show \"€\")")),
                 qPrintable(all));
        QVERIFY(line.whole.Application.ChannelIds.empty());
        line.Detach();
        program.Finish();
    }

    void getOfflineSaysNotConnected()
    {
        FakeLine line;
        TProgramBody program(line.Options());
        program.Start();
        // Closing the link puts the tool offline before Get is tried.
        program.MainWindow()->Link()->SetOpen(false);
        program.MainWindow()->miGetClick();
        QCOMPARE(interaction_->shown.size(), size_t(1));
        QCOMPARE(interaction_->shown[0].text, std::string(NotConnected));
        // The failed Get leaves GetSucceeded false.
        QVERIFY(!program.MainWindow()->GetSucceeded());
        line.Detach();
        program.Finish();
    }

private:
    // Replaced in init and removed in cleanup, so each test starts with no shown messages and no
    // answers.
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(SendCommandsTest)
#include "SendCommandsTest.moc"
