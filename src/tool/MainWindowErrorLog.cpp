// The main window's error/event log commands: the log read from the master
// into the viewer, either log cleared in the master, and the viewer for an
// opened .ide file.

#include "tool/MainWindow.h"

#include "desktop/HeldClose.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/ErrorLogTransfer.h"
#include "link/IdentifyMaster.h"
#include "link/SendGetCommands.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"
#include "model/ApplInfo.h"
#include "model/ErrorLog.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "model/UserInteraction.h"
#include "tool/documents/DocumentController.h"
#include "tool/LogDlg.h"
#include "tool/LogIdentify.h"
#include "tool/MainWindowSettings.h"
#include "tool/StatusPanels.h"

#include <QAction>
#include <QMenu>

namespace vexa {

namespace {

// Asked only when an application is already loaded; with an empty application the get runs without
// this question.
constexpr const char* GetApplicationFirstText =
    "To guarantee that your error/event log is shown correctly it is recommended that you first get the "
    "application from the master module. Do you want to get the application?";
constexpr const char* ClearErrorLogWarning =
    "The entire error log in the master module will be cleared. This cannot be undone. NOTE: Make sure that the "
    "machine is not moving and the engine is shut down. Do you want to continue?";
constexpr const char* ClearEventLogWarning =
    "The entire event log in the master module will be cleared. This cannot be undone. NOTE: Make sure that the "
    "machine is not moving and the engine is shut down. Do you want to continue?";

// The action is owned by parent and has no menu of its own. The same hint serves as status tip and
// tool tip, and all three strings are read as Latin-1.
QAction* MakeLogCommand(QObject* parent, const char* objectName, const char* caption, const char* hint)
{
    auto* action = new QAction(QString::fromLatin1(caption), parent);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setStatusTip(QString::fromLatin1(hint));
    action->setToolTip(QString::fromLatin1(hint));
    return action;
}

} // namespace

void TMainWindow::CreateErrorLogCommands()
{
    miGetErrorEventLog_ = MakeLogCommand(this, "miGetErrorEventLog", "Get err&or/event log...",
                                         "Get and display the error/event log");
    miGetErrorEventLog_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
    miClearErrorLog_ =
        MakeLogCommand(this, "miClearErrorLog", "Clear error log", "Empties the error log in the master module");
    miClearEventLog_ =
        MakeLogCommand(this, "miClearEventLog", "Clear event log", "Empties the event log in the master module");
    connect(miGetErrorEventLog_, &QAction::triggered, this, &TMainWindow::miGetErrorEventLogClick);
    connect(miClearErrorLog_, &QAction::triggered, this, &TMainWindow::miClearErrorLogClick);
    connect(miClearEventLog_, &QAction::triggered, this, &TMainWindow::miClearEventLogClick);
    systemMenu_->addAction(miGetErrorEventLog_);
    systemMenu_->addAction(miClearErrorLog_);
    systemMenu_->addAction(miClearEventLog_);
}

// One dialog serves both the get command and the document controller. The controller reaches it
// only through the two hooks: one reports whether the log window is open, the other shows it.
void TMainWindow::CreateLogDialog(bool hintsShown)
{
    logDlg_ = new TLogDialog(*errorLog_, *applInfo_, this);
    logDlg_->HintsShown = hintsShown;
    logDlg_->ShowMessage = [this](const QString& text) { statusPanels_->SetMessage(text); };
    TDocumentHooks& hooks = documents_->Hooks;
    hooks.errorLogWindowShowing = [this] { return logDlg_ && logDlg_->isVisible(); };
    hooks.showErrorLogWindow = [this] {
        // Set on each showing, so the dialog's save starts in the folder current at that moment,
        // not at creation.
        logDlg_->SaveFolder = ToolPaths.filePath;
        logDlg_->exec();
    };
}

void TMainWindow::miGetErrorEventLogClick()
{
    if (!LinkOnline || !link_) {
        CurrentUserInteraction().ShowMessageBox(NotConnectedText, mkError, mbOK, 0, 2);
        return;
    }
    // With no application the answer counts as Yes and the application is got first. Otherwise Yes
    // gets it, No only identifies the master, and Cancel or any other answer ends the command.
    const int answer = applInfo_->IsEmpty() ? mrYes
                                            : CurrentUserInteraction().ShowMessageBox(
                                                  GetApplicationFirstText, mkConfirmation, mbYes | mbNo | mbCancel, 0, 0);
    if (answer == mrYes) {
        // Reset first, so a true left over from an earlier get cannot let a failed get reach the
        // log read.
        getSucceeded_ = false;
        miGetClick();
        if (!getSucceeded_)
            return;
    } else if (answer == mrNo) {
        if (!IdentifyMasterForLog(*link_, applInfo_->GetMasterType()))
            return;
        // A close held back while the master was asked would be lost under
        // the log's progress window: it is taken now, and ends the command.
        TakeHeldClose();
        if (closeAfterWait_)
            return;
        getSucceeded_ = true;
    } else {
        return;
    }
    // For this master type no log is read; the command ends with a notice after the get or
    // identify.
    if (applInfo_->GetMasterType() == mtWYK2) {
        CurrentUserInteraction().ShowMessageBox(LogNotSupportedText, mkInformation, mbOK, 0, 2);
        return;
    }
    // Without the progress dialog or the log dialog there is nothing to run or show, so the
    // command ends silently.
    if (!commProgressDlg_ || !logDlg_)
        return;

    TLongOperation operation;
    operation.Caption = "Receiving...";
    operation.Sending = false;
    // Runs inside the progress window. The started and finished hooks bracket the read of the
    // master's log into errorLog_.
    operation.Transfer = [this](TCommProgress& progress) {
        const TSendGetHooks hooks = TransferHooks();
        hooks.started();
        ReceiveErrorLogFromMaster(*link_, *errorLog_, progress, applInfo_.get());
        hooks.finished();
    };
    // Any result but OK, such as a cancel or a failure, leaves the status line and the log dialog
    // untouched.
    if (RunLongOperation(*commProgressDlg_, operation) != mrOk)
        return;
    ShowLinkStatus(QString::fromLatin1(GetOkText));
    logDlg_->SaveFolder = ToolPaths.filePath;
    logDlg_->exec();
}

void TMainWindow::miClearErrorLogClick() { ClearLogCommand(mlErrorLog); }

void TMainWindow::miClearEventLogClick() { ClearLogCommand(mlEventLog); }

// Shared by both clear commands: which picks the warning text and, cast to TMasterLog, the log the
// master clears.
void TMainWindow::ClearLogCommand(int which)
{
    if (!LinkOnline || !link_) {
        CurrentUserInteraction().ShowMessageBox(NotConnectedText, mkError, mbOK, 0, 2);
        return;
    }
    // Measuring stops before the warning is shown, so it stays stopped even if the user answers
    // No.
    StopMeasuring();
    const char* warning = which == mlErrorLog ? ClearErrorLogWarning : ClearEventLogWarning;
    if (CurrentUserInteraction().ShowMessageBox(warning, mkWarning, mbYes | mbNo, 0, 2) != mrYes)
        return;
    if (!commProgressDlg_)
        return;
    TLongOperation operation;
    operation.Caption = "Sending...";
    operation.Sending = true;
    operation.ProgressMax = 3;
    operation.Transfer = [this, which](TCommProgress& progress) {
        ClearLogInMaster(*link_, static_cast<TMasterLog>(which), progress);
    };
    // The result is not checked; unlike the get, a clear sets no status text and shows nothing
    // afterwards.
    RunLongOperation(*commProgressDlg_, operation);
}

} // namespace vexa
