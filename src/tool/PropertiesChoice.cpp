/*
 * Links the properties dialog to the settings. CurrentPropertiesChoice fills a TPropertiesChoice
 * from the link, the settings store and the ToolProperties and NameDisplay globals. The dialog
 * edits that choice, and ApplyPropertiesChoice writes it back to the link, the globals and the
 * store, then calls the view hooks it was given. The two list helpers decide which modem device is
 * preselected and which serial ports are offered.
 */
#include "tool/PropertiesChoice.h"

#include "link/ComInterface.h"
#include "link/LinkSettings.h"
#include "model/MessageBoxTypes.h"
#include "model/NameDisplay.h"
#include "model/UserInteraction.h"
#include "tool/PortMessage.h"
#include "tool/SatelliteWindows.h"
#include "desktop/SettingsStore.h"
#include "desktop/SplashForm.h"
#include "tool/ToolProperties.h"

namespace vexa {

namespace {

const QString CommunicationSection = QStringLiteral("Communication");
const QString PropertiesSection = QStringLiteral("Properties");

void Call(const std::function<void()>& view)
{
    if (view)
        view();
}

} // namespace

TPropertiesChoice CurrentPropertiesChoice(const TComInterface* link)
{
    TPropertiesChoice choice;
    if (link) {
        choice.comPort = link->GetComPort();
        // Without a link, comPort stays empty and lowSpeed stays false.
        choice.lowSpeed = link->GetBaudRate() == LowSpeedRate;
    }
    choice.modemDevice = ReadString(CommunicationSection, QStringLiteral("TAPIDevice"), QString());
    choice.sendWarnings = ToolProperties.sendWarnings;
    choice.vxHints = ToolProperties.vxHints;
    choice.alwaysOnTop = ToolProperties.alwaysOnTop;
    choice.dontShowSplash = SplashDontShow(SettingsStore());
    // A NameDisplay outside 0 to 2 is given to the dialog as -1. ApplyPropertiesChoice ignores a
    // -1, so an unknown stored mode is not overwritten.
    choice.nameDisplay = NameDisplay <= 2 ? NameDisplay : -1;
    return choice;
}

int ModemDeviceIndex(const QStringList& devices, const QString& configured)
{
    if (devices.isEmpty())
        return -1;
    const int at = devices.indexOf(configured);
    // With devices {"A","B"}, a configured "B" gives 1, while an unknown or empty "C" falls back
    // to the first entry (0). An empty list gives -1.
    return at >= 0 ? at : 0;
}

QStringList OfferedComPorts(const QStringList& listed, const QString& configured)
{
    QStringList ports = listed;
    const QString device = ComPortToDevice(configured);
    // The configured port is compared as a device path, so a "1" that is not found in the list
    // adds its device path, keeping the current port selectable. A blank setting adds nothing.
    if (!configured.trimmed().isEmpty() && !ports.contains(device))
        ports.append(device);
    return ports;
}

void ApplyPropertiesChoice(const TPropertiesChoice& choice, TComInterface* link, const TPropertiesViews& views)
{
    // A modem link keeps its port and rate, and nothing about the serial port is written or
    // opened.
    if (link && !link->IsModem()) {
        const QString port = choice.comPort.trimmed();
        // Ports are compared as devices, so "1" against "/dev/ttyS0" counts as unchanged and the
        // port is not reset. A blank entry keeps the current port.
        if (!port.isEmpty() && ComPortToDevice(port) != ComPortToDevice(link->GetComPort()))
            link->SetComPort(port);
        const int rate = choice.lowSpeed ? LowSpeedRate : NormalSpeedRate;
        if (link->GetBaudRate() != rate)
            link->SetBaudRate(rate);
        // The values written are read back from the link, so the store holds what the link
        // accepted.
        WriteString(CommunicationSection, QStringLiteral("ComPort"), link->GetComPort());
        WriteInteger(CommunicationSection, QStringLiteral("BaudRate"), link->GetBaudRate());
        // An offline link tries the chosen port at once; a port that does not
        // open is said as at start-up.
        QString failure;
        // This also runs when nothing changed, so Apply on an offline link retries the port.
        const TPortOpenResult opened = link->OpenIfClosed(failure);
        if (opened != TPortOpenResult::Opened)
            CurrentUserInteraction().ShowMessageBox(
                PortMessageText(link->GetComPort(), opened, failure, SettingsStore().fileName()).toStdString(),
                mkError, mbOK, 0, 2);
    }
    // Without a listed device the configured one stays as it is.
    if (!choice.modemDevice.isEmpty())
        WriteString(CommunicationSection, QStringLiteral("TAPIDevice"), choice.modemDevice);

    ToolProperties.sendWarnings = choice.sendWarnings;
    ToolProperties.vxHints = choice.vxHints;
    ToolProperties.alwaysOnTop = choice.alwaysOnTop;
    WriteBool(PropertiesSection, QStringLiteral("SendWarnings"), choice.sendWarnings);
    WriteBool(PropertiesSection, QStringLiteral("VXHints"), choice.vxHints);
    WriteBool(PropertiesSection, QStringLiteral("AlwaysOnTop"), choice.alwaysOnTop);
    WriteBool(QStringLiteral("Splash"), QStringLiteral("DontShow"), choice.dontShowSplash);
    // Satellite windows follow the new on-top flag at once, not only at the next start.
    SetSatellitesOnTop(choice.alwaysOnTop);

    // Views are refreshed only when the mode is valid and actually differs, so an unchanged or -1
    // choice does no redraw work.
    if (choice.nameDisplay >= 0 && choice.nameDisplay <= 2 && choice.nameDisplay != NameDisplay) {
        NameDisplay = static_cast<uint8_t>(choice.nameDisplay);
        ToolProperties.textMode = choice.nameDisplay;
        WriteInteger(PropertiesSection, QStringLiteral("TextMode"), choice.nameDisplay);
        Call(views.multimeterRows);
        Call(views.refreshNames);
        Call(views.channelEditor);
    }
}

} // namespace vexa
