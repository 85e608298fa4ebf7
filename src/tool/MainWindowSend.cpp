// The main window's Send and Get commands: the System menu's items and the
// toolbar's buttons, the send dialog, the backup file, and the transfers run
// inside the progress dialog.

#include "tool/MainWindow.h"

#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "linkui/CommInfoDlg.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"
#include "model/ApplInfo.h"
#include "model/ConsoleUserInteraction.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "tool/CommandLine.h"
#include "tool/documents/BackupFile.h"
#include "tool/documents/DocumentController.h"
#include "tool/documents/DocumentState.h"
#include "tool/send/SendAppDlg.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

namespace vexa {

namespace {

// Each hint is shared by its menu item and its tool button, as both status tip and tooltip.
constexpr const char* SendHint = "Send current application to VEXA system";
constexpr const char* GetHint = "Get application from VEXA system";

// The returned action is owned by parent. objectName and hint are Latin-1 literals.
QAction* MakeCommand(QObject* parent, const char* objectName, const QString& caption, const char* hint)
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setStatusTip(QString::fromLatin1(hint));
    action->setToolTip(QString::fromLatin1(hint));
    return action;
}

} // namespace

// Creates the System menu just before Help, then fills it in order: Send, Get, error log, clock
// and chat items. CreateUpdateCommand runs last because it appends its item to systemMenu_, which
// must already exist.
void TMainWindow::CreateSendCommands()
{
    systemMenu_ = new QMenu(QStringLiteral("&System"), this);
    systemMenu_->setObjectName(QStringLiteral("SystemMenu"));
    menuBar()->insertMenu(helpMenu_->menuAction(), systemMenu_);

    miSend_ = MakeCommand(this, "miSend", QStringLiteral("&Send application..."), SendHint);
    miSend_->setShortcut(Qt::Key_F2);
    miGet_ = MakeCommand(this, "miGet", QStringLiteral("&Get application"), GetHint);
    miGet_->setShortcut(Qt::Key_F3);
    connect(miSend_, &QAction::triggered, this, [this] { miSendClick(); });
    connect(miGet_, &QAction::triggered, this, &TMainWindow::miGetClick);
    systemMenu_->addAction(miSend_);
    systemMenu_->addAction(miGet_);
    CreateErrorLogCommands();
    // Enabling is settled each time the menu opens, from the application and LinkOnline at that
    // moment.
    connect(systemMenu_, &QMenu::aboutToShow, this, &TMainWindow::UpdateSendButtons);
    CreateClockCommands();
    CreateChatCommands();

    sbSend_ = MakeCommand(this, "sbSend", QStringLiteral("Send"), SendHint);
    sbSend_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    sbGet_ = MakeCommand(this, "sbGet", QStringLiteral("Get"), GetHint);
    sbGet_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    connect(sbSend_, &QAction::triggered, this, [this] { miSendClick(); });
    connect(sbGet_, &QAction::triggered, this, &TMainWindow::miGetClick);
    AddToolButton(sbSend_);
    AddToolButton(sbGet_);
    CreateUpdateCommand();
}

// Returns early until the commands and the application exist. The Send menu item needs only an
// application; offline, it leads to the dialog and its reason. The Send button also needs the link
// online, and both Get commands need only the link.
void TMainWindow::UpdateSendButtons()
{
    if (!miSend_ || !applInfo_)
        return;
    const bool hasApplication = !applInfo_->IsEmpty();
    miSend_->setEnabled(hasApplication);
    sbSend_->setEnabled(hasApplication && LinkOnline);
    miGet_->setEnabled(LinkOnline);
    sbGet_->setEnabled(LinkOnline);
    // The check (F9) follows the application like Send, whatever menu was opened last.
    if (miCheck_)
        miCheck_->setEnabled(hasApplication);
}

// Each call builds a fresh set of hooks. Started resets the comm info panel and sets it waiting,
// finished stops it and beeps, and linkStatus texts go to the status bar.
TSendGetHooks TMainWindow::TransferHooks()
{
    TSendGetHooks hooks;
    hooks.started = [this] {
        if (commInfo_) {
            commInfo_->AutoReset();
            commInfo_->AutoWait();
        }
    };
    hooks.finished = [this] {
        if (commInfo_)
            commInfo_->AutoStop();
        QApplication::beep();
    };
    hooks.linkStatus = [this](const std::string& text) { ShowLinkStatus(QString::fromStdString(text)); };
    return hooks;
}

// Settles pending channel edits first, so the application sent includes them. The params start
// from the command line. The dialog is skipped only for a command-line send whose Send button is
// enabled. For example, "/send" while online with a valid application goes straight to the
// transfer with CommandLineSendParams.
bool TMainWindow::miSendClick()
{
    StopMeasuring();
    if (documents_->Hooks.settleChannelEdits)
        documents_->Hooks.settleChannelEdits();

    TSendMessageParams params = CommandLineSendParams;
    {
        TSendAppDlg dialog(*applInfo_, this, ToolProperties.vxHints, this);
        if (!CommandLineSend || !dialog.btnSend->isEnabled()) {
            // Where nobody can answer (a "/send" without a screen, whose messages go
            // to standard error) the dialog is not shown: its reason is the answer.
            if (CommandLineSend && dynamic_cast<ConsoleUserInteraction*>(&CurrentUserInteraction())) {
                // Online, the dialog's info label holds the reason Send is disabled; offline, the
                // reason is the fixed not-connected text.
                const QString reason = LinkOnline ? dialog.lblInfo->text() : QString::fromLatin1(NotConnectedText);
                CurrentUserInteraction().ShowMessageBox(reason.toStdString(), mkError, mbOK, 0, 2);
                return false;
            }
            if (dialog.exec() != QDialog::Accepted)
                return false;
            // A command-line send keeps its own params even when the dialog had to be shown.
            if (!CommandLineSend)
                params = dialog.Choices();
        }
    }
    // The dialog's scope has ended, so it is destroyed before the long transfer begins.
    if (!link_ || !commProgressDlg_)
        return false;

    QString backupFailure;
    // The backup is written before sending. Its success and failure text are kept only for the
    // simulator notice after a successful send.
    const bool backupWritten = SaveBackupFile(*applInfo_, &backupFailure);
    TLongOperation operation;
    operation.Caption = "Sending...";
    operation.Sending = true;
    operation.Message.clear();
    // The params are captured by value because the transfer runs later, inside RunLongOperation.
    operation.Transfer = [this, params](TCommProgress& progress) { WMSendApplication(params, progress); };
    const bool sent = RunLongOperation(*commProgressDlg_, operation) == mrOk;
    // While the window is closing, the simulator is not told about the new backup.
    if (sent && !closing_)
        NotifySimulator(BackupFilePath(), backupWritten, backupFailure);
    UpdateSendButtons();
    return sent;
}

// Runs inside the progress dialog. The send options are decoded from the params' WParam/LParam
// pair.
void TMainWindow::WMSendApplication(TSendMessageParams params, TCommProgress& progress)
{
    SendApplicationCommand(*link_, *applInfo_, progress, SendOptionsFromMessage(params.WParam, params.LParam),
                           TransferHooks());
}

// Refuses the Get before anything is changed: offline or no link, then a link already busy. Only
// after that are measuring stopped and saving offered. A declined save or a missing progress
// dialog ends the command with the document untouched.
void TMainWindow::miGetClick()
{
    if (!LinkOnline || !link_) {
        CurrentUserInteraction().ShowMessageBox(NotConnectedText, mkError, mbOK, 0, 2);
        return;
    }
    // A request that waits for the master holds the link: refused before the
    // document is offered for saving or emptied.
    if (link_->Waiting() || link_->RunsNestedWait() || TransferBusy()) {
        CurrentUserInteraction().ShowMessageBox(AlreadyRunningText, mkError, mbOK, 0, 2);
        return;
    }
    StopMeasuring();
    if (!QuerySaveChanges(false) || !commProgressDlg_)
        return;

    TLongOperation operation;
    operation.Caption = "Receiving...";
    operation.Sending = false;
    operation.Transfer = [this](TCommProgress& progress) { WMGetApplication(progress); };
    if (RunLongOperation(*commProgressDlg_, operation) != mrOk) {
        // The failed read left the application empty.
        SetDocument(dkEmpty, {}, true);
        return;
    }
    ShowLinkStatus(QString::fromLatin1(GetOkText));
    // An application without a file.
    SetDocument(dkNoFile, QStringLiteral("VEXA"), true);
    QString backupFailure;
    const bool backupWritten = SaveBackupFile(*applInfo_, &backupFailure);
    NotifySimulator(BackupFilePath(), backupWritten, backupFailure);
    // Set only here, on a successful Get; nothing in this method clears it.
    getSucceeded_ = true;
}

// Runs inside the progress dialog and fills applInfo_ from the link.
void TMainWindow::WMGetApplication(TCommProgress& progress)
{
    GetApplicationCommand(*link_, *applInfo_, progress, TransferHooks());
}

} // namespace vexa
