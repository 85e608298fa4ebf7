// The main window's "Set clock" and "Restart master" commands on the System
// menu: both run inside the progress dialog; the restart asks first.

#include "tool/MainWindow.h"

#include "link/ClockAndRestart.h"
#include "link/ComInterface.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/LongOperationDlg.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QMenu>

namespace vexa {

namespace {

// Builds an action parented to the menu's own parent rather than to the menu, takes its object
// name, caption and hint from Latin-1 C strings, uses the hint as both status tip and tool tip,
// and appends the action at the end of the menu.
QAction* MakeSystemCommand(QMenu* menu, const char* objectName, const char* caption, const char* hint)
{
    auto* action = new QAction(QString::fromLatin1(caption), menu->parent());
    action->setObjectName(QString::fromLatin1(objectName));
    action->setStatusTip(QString::fromLatin1(hint));
    action->setToolTip(QString::fromLatin1(hint));
    menu->addAction(action);
    return action;
}

} // namespace

void TMainWindow::CreateClockCommands()
{
    // The separator sets the clock and restart commands apart from the System items added before
    // them, since both are appended at the menu's end.
    systemMenu_->addSeparator();
    QAction* setClock =
        MakeSystemCommand(systemMenu_, "miSetClock", "S&et clock", "Update date and time in VEXA system");
    connect(setClock, &QAction::triggered, this, &TMainWindow::miSetClockClick);
    QAction* restart = MakeSystemCommand(systemMenu_, "miRestart", "Res&tart master", "Restart the master module");
    connect(restart, &QAction::triggered, this, &TMainWindow::miRestartClick);
}

void TMainWindow::miSetClockClick()
{
    // With no online link, no link object or no progress dialog, only the not-connected error box
    // is shown and nothing is sent.
    if (!LinkOnline || !link_ || !commProgressDlg_) {
        CurrentUserInteraction().ShowMessageBox(NotConnectedText, mkError, mbOK, 0, 2);
        return;
    }
    // Measuring stops before the link is used for the clock command.
    StopMeasuring();
    TLongOperation operation;
    operation.Caption = "Sending...";
    operation.Sending = true;
    // RunLongOperation calls Transfer with the progress dialog's progress object, so WMSetClock
    // runs inside that dialog.
    operation.Transfer = [this](TCommProgress& progress) { WMSetClock(progress); };
    RunLongOperation(*commProgressDlg_, operation);
}

// Dereferences link_ without a check; only miSetClockClick has tested it before starting the
// operation.
void TMainWindow::WMSetClock(TCommProgress& progress) { SetClockCommand(*link_, progress); }

void TMainWindow::miRestartClick()
{
    if (!LinkOnline || !link_ || !commProgressDlg_) {
        CurrentUserInteraction().ShowMessageBox(NotConnectedText, mkError, mbOK, 0, 2);
        return;
    }
    StopMeasuring();
    // Measuring is already stopped when the warning appears. Any answer other than OK leaves the
    // master untouched, and measuring stays stopped.
    if (CurrentUserInteraction().ShowMessageBox(RestartWarningText, mkWarning, mbOK | mbCancel, 0, 2) != mrOk)
        return;
    TLongOperation operation;
    operation.Caption = "Sending...";
    operation.Sending = true;
    operation.Transfer = [this](TCommProgress& progress) { WMRestartMaster(progress); };
    RunLongOperation(*commProgressDlg_, operation);
}

void TMainWindow::WMRestartMaster(TCommProgress& progress)
{
    // The restart takes the current application's master type. Status texts from the command
    // arrive as std::string and are shown through ShowLinkStatus.
    RestartMasterCommand(*link_, applInfo_->GetMasterType(), progress,
                         [this](const std::string& text) { ShowLinkStatus(QString::fromStdString(text)); });
}

} // namespace vexa
