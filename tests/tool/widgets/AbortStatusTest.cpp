// Every long command that the user aborts leaves "Transmission aborted" in the
// status bar, not the text of the step it was at: send, get, the error/event
// log read (the abort button between requests) and the system-software update
// (Cancel at the power-cycle prompt). In-process without a display over the
// fake port with the master-module emulator holding a whole application.

#include "ToolTestEnvironment.h"

#include "CraneApplicationFile.h"
#include "FakeToolLine.h"
#include "MasterLogStore.h"
#include "UpdateFolder.h"

#include "link/BootDownload.h"
#include "linkui/CommProgressDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "model/omKT.h"
#include "tool/LastChanceHandler.h"
#include "tool/MainWindow.h"
#include "tool/ProgramBody.h"
#include "tool/StatusPanels.h"
#include "tool/send/SendAppDlg.h"
#include "tool/update/idoFileInfoDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace vexa;
using namespace vexa::test;

namespace {

// Presses what the modal dialogs of the commands ask for: Send in the send
// dialog, Yes in the update file's information.
void AnswerModalDialogs(QTimer& poll)
{
    QObject::connect(&poll, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* send = qobject_cast<TSendAppDlg*>(modal))
            send->btnSend->click();
        else if (auto* info = qobject_cast<TidoFileInfoDlg*>(modal))
            info->btnYes->click();
    });
    poll.start(10);
}

} // namespace

class AbortStatusTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PrepareFakeLineStart();
        DeleteBackupFile();
        interaction_ = InstallScriptedInteraction();
    }

    void cleanup()
    {
        CommandLineSend = false;
        RemoveScriptedInteraction(interaction_);
    }

    void abortedCommandsSaySo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("abortAt"); // the step's status text at which the user aborts
        QTest::newRow("send") << "send" << "Boom angle 2";
        QTest::newRow("get") << "get" << "Boom angle 2";
        QTest::newRow("error/event log") << "log" << "Receiving error/event log...";
        QTest::newRow("update") << "update" << "Waiting for system restart...";
    }

    void abortedCommandsSaySo()
    {
        QFETCH(QString, command);
        QFETCH(QString, abortAt);
        QTemporaryDir dir;
        FakeToolLine line;
        TMasterLogStore logs;
        TProgramBody program(line.Options());
        program.Start();
        TMainWindow* window = program.MainWindow();
        window->OpenFile(WriteCraneApplication(dir));
        TCommProgressDlg* progress = window->CommProgressDlg();
        QStringList steps;
        bool armed = false;
        connect(progress, &TCommProgressDlg::OnMessage, progress, [&](const QString& text) {
            if (!armed)
                return;
            steps << text;
            if (text.contains(abortAt) && progress->isVisible() && command != "update")
                progress->StopBtn->click();
        });
        QTimer poll;
        AnswerModalDialogs(poll);
        if (command == "get" || command == "update")
            QVERIFY(window->miSendClick()); // the master holds what is then got or kept
        armed = true;

        if (command == "send") {
            QVERIFY(!window->miSendClick());
        } else if (command == "get") {
            window->miGetClick();
            QVERIFY(!window->GetSucceeded());
        } else if (command == "log") {
            TeachLogCommands(line.master->Emulator(), logs);
            interaction_->answers = {mrNo}; // no get first
            window->miGetErrorEventLogClick();
        } else {
            SettingsStore().setValue("Paths/BootCodeFolder", dir.path());
            updatetest::UpdateFile update;
            update.Major = 9;
            update.Image(256);
            const QString ido = QString::fromStdString(updatetest::WriteUpdateFolder(dir.path().toStdString(), update));
            interaction_->answers = {mrCancel}; // at the power-cycle prompt
            QVERIFY(!window->UpdateSystemSoftware(ido));
            QCOMPARE(interaction_->shown.size(), size_t(1));
            QCOMPARE(interaction_->shown[0].text, RestartPromptText(mtHVQ));
        }
        poll.stop();
        QVERIFY2(!steps.filter(abortAt).isEmpty(), qPrintable(steps.join(" | ")));
        QVERIFY(!progress->isVisible());
        QVERIFY2(window->StatusPanels()->LinkStatus().endsWith(QStringLiteral(": Transmission aborted")),
                 qPrintable(window->StatusPanels()->LinkStatus() + " after " + steps.join(" | ") + " boxes "
                            + QString::number(interaction_->shown.size())
                            + (interaction_->shown.empty() ? QString() : QString::fromStdString(interaction_->shown[0].text))));
        if (command != "update")
            QVERIFY(interaction_->shown.size() <= size_t(command == "log" ? 1 : 0));
        line.Detach();
        program.Finish();
    }

private:
    std::unique_ptr<ScriptedInteraction> interaction_;
};

VEXA_TOOL_TEST_MAIN(AbortStatusTest)
#include "AbortStatusTest.moc"
