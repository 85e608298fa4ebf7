// The main window's modem connection: "Connect via &modem..." shows the dial
// dialog, closes the serial port and dials inside the progress dialog;
// "&Disconnect" hangs up. The modem's progress goes to the progress dialog; a
// call that ends by itself leaves the link on the serial line with its status.

#include "tool/MainWindow.h"

#include "desktop/WaitProcessingMessages.h"
#include "link/DialString.h"
#include "link/ModemCall.h"
#include "link/ModemSettings.h"
#include "linkui/CommProgressDlg.h"
#include "linkui/DialDlg.h"
#include "linkui/ModemConfigDlg.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "tool/MainWindowSettings.h"
#include "desktop/SettingsStore.h"
#include "tool/ToolProperties.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace vexa {

namespace {

constexpr const char* NoModemText =
    "Cannot find any modems. Please connect a modem to a serial port of this computer, or select its device on the "
    "\"Modem\" page of the program properties, and try again.";

} // namespace

// The commands go at the end of the System menu. Their enabled state is recomputed each time the
// menu opens, and once here.
void TMainWindow::CreateModemCommands()
{
    miConnect_ = new QAction(QStringLiteral("Connect via &modem..."), this);
    miConnect_->setObjectName(QStringLiteral("miConnect"));
    miDisconnect_ = new QAction(QStringLiteral("&Disconnect"), this);
    miDisconnect_->setObjectName(QStringLiteral("miDisconnect"));
    connect(miConnect_, &QAction::triggered, this, &TMainWindow::miConnectClick);
    connect(miDisconnect_, &QAction::triggered, this, &TMainWindow::miDisconnectClick);
    systemMenu_->addSeparator();
    systemMenu_->addAction(miConnect_);
    systemMenu_->addAction(miDisconnect_);
    connect(systemMenu_, &QMenu::aboutToShow, this, &TMainWindow::UpdateModemCommands);
    UpdateModemCommands();
}

void TMainWindow::UpdateModemCommands()
{
    // Connect needs a link that is not on the modem yet; Disconnect is enabled only while the link
    // is on the modem.
    const bool modem = link_ && link_->IsModem();
    miConnect_->setEnabled(link_ && !modem);
    miDisconnect_->setEnabled(modem);
}

void TMainWindow::CreateModemCall()
{
    // Only the first call creates the call object and its connections; later calls change nothing.
    if (modemCall_)
        return;
    // link_ is dereferenced here, so it must be set before this call.
    modemCall_ = std::make_unique<TModemCall>(*link_, SettingsStore());
    connect(modemCall_.get(), &TModemCall::TapiStatus, this, &TMainWindow::TapiStatus);
    connect(modemCall_.get(), &TModemCall::TapiPortOpened, this, &TMainWindow::TapiPortOpened);
    connect(modemCall_.get(), &TModemCall::CallEnded, this, [this](const QString&) {
        // A call that ends while its progress is shown closes the progress.
        if (commProgressDlg_ && commProgressDlg_->isVisible())
            commProgressDlg_->done(mrCancel);
        UpdateModemCommands();
    });
    // The modem device list and the configure action both come from this call object.
    TModemDevices devices;
    devices.deviceList = [this] { return modemCall_->Devices(); };
    devices.configureDevice = [this](const QString& name) {
        // The device is selected before the configuration dialog opens, so the dialog applies to
        // that device.
        modemCall_->SetModemDevice(name);
        TModemConfigDlg dialog(SettingsStore(), this);
        dialog.exec();
    };
    SetModemDevices(devices);
}

void TMainWindow::miConnectClick()
{
    // Measuring stops even when the command cannot go on.
    StopMeasuring();
    if (!link_ || !modemCall_ || !commProgressDlg_)
        return;
    // With no modem devices, only a message is shown; the link stays as it was.
    if (modemCall_->Devices().isEmpty()) {
        CurrentUserInteraction().ShowMessageBox(NoModemText, mkInformation, mbOK, 0, mrOk);
        return;
    }
    modemCall_->SetModemDevice(ReadModemDeviceName(SettingsStore()));
    // Whatever device the call reports after the selection is written back, so the stored name
    // matches the one in use.
    WriteModemDeviceName(SettingsStore(), modemCall_->GetModemDevice());
    QString number;
    {
        TDialDlg dialog(SettingsStore(), modemCall_->GetModemDevice(), ToolProperties.vxHints,
                        ReadToolPaths().filePath, this);
        // When the ExecDialDialog hook is set, it runs the dialog in place of exec.
        const int result = ExecDialDialog ? ExecDialDialog(dialog) : dialog.exec();
        if (result != mrOk)
            return;
        number = dialog.Number();
    }
    QString dialable;
    QChar refused;
    // On failure, refused holds the character that cannot be dialled, and it is named in the
    // error.
    if (!DialableNumber(number, dialable, refused)) {
        CurrentUserInteraction().ShowMessageBox(RefusedDialCharText(refused).toStdString(), mkError, mbOK, 0, mrOk);
        return;
    }
    // The serial port is closed before dialling. It is reopened only in TapiPortOpened, once the
    // call is connected.
    link_->SetOpen(false);
    dialNumber_ = number;
    commProgressDlg_->SetOperation(("Connecting to " + number).toStdString(), true);
    commProgressDlg_->SetMessage("Please wait...");
    commProgressDlg_->ResetProgress();
    // The zero-delay timer starts the dial once the progress dialog's exec loop is running, so the
    // modem's status messages reach a visible dialog.
    QTimer::singleShot(0, this, &TMainWindow::WMDial);
    // Abort is linked to hanging up only for this dial. It is disconnected after exec returns, so
    // later uses of the progress dialog do not hang up.
    const QMetaObject::Connection abort =
        connect(commProgressDlg_, &TCommProgressDlg::OnAbort, this, &TMainWindow::AbortDial);
    // This returns on done(mrOk) from TapiPortOpened, or on done(mrCancel) when the call ends.
    commProgressDlg_->exec();
    disconnect(abort);
    UpdateModemCommands();
}

void TMainWindow::WMDial()
{
    if (modemCall_)
        modemCall_->Dial(dialNumber_);
}

void TMainWindow::AbortDial()
{
    if (modemCall_)
        modemCall_->HangUp();
}

void TMainWindow::miDisconnectClick()
{
    StopMeasuring();
    if (modemCall_)
        modemCall_->HangUp();
    UpdateModemCommands();
}

void TMainWindow::TapiPortOpened(int32_t)
{
    commProgressDlg_->SetMessage(("Connected to " + dialNumber_).toStdString());
    // The connected message stays up for about a second while events keep being processed.
    WaitProcessingMessages(1000);
    // The call may have been lost during the pause.
    if (!modemCall_ || modemCall_->State() != TModemState::Connected)
        return;
    // Closing the progress dialog lets miConnectClick's exec return; the link is then reopened on
    // the modem line.
    commProgressDlg_->done(mrOk);
    link_->SetOpen(true);
    if (commInfo_)
        commInfo_->ShowBaudRate();
    UpdateModemCommands();
}

void TMainWindow::TapiStatus(const QString& text)
{
    // Status can arrive when there is no progress dialog; it is then dropped.
    if (commProgressDlg_)
        commProgressDlg_->SetMessage(text.toStdString());
}

} // namespace vexa
