/*
 * Builds the Properties dialog's four tab pages, fills them from CurrentPropertiesChoice, and on
 * OK turns the controls into a TPropertiesChoice that ApplyPropertiesChoice acts on before the
 * dialog is accepted. The constructor creates every page before ShowValues, because ShowValues
 * reads and sets every control. The VX face's tooltip carries the hint of the page in view and
 * changes with each tab switch. Only OK and the configure button are connected here; the Cancel
 * button comes from the frame helper.
 */
#include "tool/PropertiesDlg.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "link/ComInterface.h"
#include "link/LinkSettings.h"
#include "model/ApplInfo.h"
#include "model/CommonTexts.h"
#include "tool/ToolProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Indexed by tab position, in the order the pages are added: communication, modem, dialog,
// language. PageHint accepts only 0 to 3, so a new page needs a new entry here and a wider bound
// there.
const char* const PageHints[] = {
    "Select the communication port that is connected to your VEXA system.\r"
    "If you are having problems with the communication, try to use the\r"
    "\"Low speed\" setting.",
    "Select which modem you want to use for connection to a\r"
    "remote VEXA system. If the wanted modem isn't in the list,\r"
    "it is probably not set up correctly. See your system's\r"
    "documentation for more information on setting up modems",
    "Define the behaviour of dialog boxes, etc.",
    "Select which language you want to use in block diagrams,\r"
    "print-outs, etc.\r"
    "Default channel name can be useful to see the names used\r"
    "by vSMS. Example: VIN-C:GJA2-A1",
};

QString LanguageName(uint8_t language)
{
    // A language index past the table gives an empty name, so the radio caption reads "Language 1
    // ()".
    return language < LanguageNames.size() ? QString::fromLatin1(LanguageNames[language]) : QString();
}

// The hint becomes both tooltip and status tip; with the default empty hint both are cleared.
QCheckBox* MakeCheckBox(QWidget* page, const char* name, const QString& caption, const QString& hint = {})
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    box->setStatusTip(hint);
    return box;
}

// System locations are full device paths, the form ShowValues puts in the edit field through
// ComPortToDevice.
QStringList ListedSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(info.systemLocation());
    return ports;
}

} // namespace

// CustomizeWindowHint drops the default decorations, so the dialog gets only a title bar, system
// menu and close button.
TPropertiesDlg::TPropertiesDlg(QWidget* parent, TComInterface* link, const TApplInfo& appl, TModemDevices modem,
                               TPropertiesViews views)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      link_(link), modem_(std::move(modem)), views_(std::move(views))
{
    setObjectName(QStringLiteral("PropertiesDlg"));
    setWindowTitle(QStringLiteral("Properties"));

    VX1 = new TVX(this);
    VX1->setObjectName(QStringLiteral("VX1"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Tab order must match PageHints, because PageControlChange looks up the hint by the current
    // tab index.
    CreateCommunicationPage();
    CreateModemPage();
    CreateDialogPage();
    CreateLanguagePage(appl);

    // The helper lays out the VX face, the tab widget and the two buttons, and returns the buttons
    // and the outer layout.
    const TDialogButtons frame =
        LayOutFaceDialog(this, VX1, PageControl, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TPropertiesDlg::btnOKClick);
    // Connected after the tabs are added, so adding the first tab does not call PageControlChange
    // before the controls hold values.
    connect(PageControl, &QTabWidget::currentChanged, this, &TPropertiesDlg::PageControlChange);
    QBoxLayout* layout = frame.layout;
    // Every page's caption in view; the dialog keeps its size.
    PageControl->setUsesScrollButtons(false);
    // The fixed-size constraint stops the user from resizing the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetupForm(this);

    // Must come last: it reads link_ and modem_ and fills every control created above.
    ShowValues();
}

QString TPropertiesDlg::PageHint(int page)
{
    // Any index outside 0..3, including -1 from an empty tab widget, gives an empty hint.
    return page >= 0 && page < 4 ? QString::fromLatin1(PageHints[page]) : QString();
}

void TPropertiesDlg::CreateCommunicationPage()
{
    tsCommunication = new QWidget(PageControl);
    tsCommunication->setObjectName(QStringLiteral("tsCommunication"));
    lblComPort = new QLabel(QStringLiteral("Communication &port"), tsCommunication);
    lblComPort->setObjectName(QStringLiteral("lblComPort"));
    // The system's serial ports; a device it does not list (a pseudo-terminal)
    // can be typed.
    cbComPort = new QComboBox(tsCommunication);
    cbComPort->setObjectName(QStringLiteral("cbComPort"));
    // Editable with NoInsert: a typed device stays in the edit field without becoming a list item,
    // and Choice reads it through currentText.
    cbComPort->setEditable(true);
    cbComPort->setInsertPolicy(QComboBox::NoInsert);
    cbComPort->setToolTip(QStringLiteral("Com port setting"));
    cbComPort->setStatusTip(QStringLiteral("Com port setting"));
    // Wide enough for about 16 characters, so a long device path stays readable.
    cbComPort->setMinimumContentsLength(16);
    // The buddy makes the "&port" mnemonic move focus to the combo box.
    lblComPort->setBuddy(cbComPort);
    cbLowSpeed = MakeCheckBox(tsCommunication, "cbLowSpeed", QStringLiteral("Lo&w speed"));
    auto* layout = new QVBoxLayout(tsCommunication);
    layout->addWidget(lblComPort);
    layout->addWidget(cbComPort);
    layout->addWidget(cbLowSpeed);
    layout->addStretch();
    PageControl->addTab(tsCommunication, QStringLiteral("Comm&unication"));
}

void TPropertiesDlg::CreateModemPage()
{
    tsModem = new QWidget(PageControl);
    tsModem->setObjectName(QStringLiteral("tsModem"));
    lblDevice = new QLabel(QStringLiteral("Device for &remote connection"), tsModem);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    cbDevice = new QComboBox(tsModem);
    cbDevice->setObjectName(QStringLiteral("cbDevice"));
    lblDevice->setBuddy(cbDevice);
    btnConfig = new QPushButton(QStringLiteral("Co&nfigure device..."), tsModem);
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    connect(btnConfig, &QPushButton::clicked, this, &TPropertiesDlg::btnConfigClick);
    auto* layout = new QVBoxLayout(tsModem);
    layout->addWidget(lblDevice);
    layout->addWidget(cbDevice);
    layout->addWidget(btnConfig, 0, Qt::AlignLeft);
    layout->addStretch();
    PageControl->addTab(tsModem, QStringLiteral("&Modem"));
}

void TPropertiesDlg::CreateDialogPage()
{
    tsDialog = new QWidget(PageControl);
    tsDialog->setObjectName(QStringLiteral("tsDialog"));
    cbWarnings = MakeCheckBox(tsDialog, "cbWarnings", QStringLiteral("&Warn if data not sent"),
                              QStringLiteral("Warn if data not sent when closing a window"));
    cbHints = MakeCheckBox(tsDialog, "cbHints", QStringLiteral("&Show VX hints in dialog boxes"),
                           QStringLiteral("Show hints when mouse pointer is over VX"));
    cbAlwaysOnTop = MakeCheckBox(tsDialog, "cbAlwaysOnTop", QStringLiteral("Satellite windows &always on top"),
                                 QStringLiteral("Channel info, navigator and multimeter always on top of main window"));
    cbDontShow = MakeCheckBox(tsDialog, "cbDontShow", QStringLiteral("Don't show splash screen at startup"));
    auto* layout = new QVBoxLayout(tsDialog);
    for (QCheckBox* box : {cbWarnings, cbHints, cbAlwaysOnTop, cbDontShow})
        layout->addWidget(box);
    layout->addStretch();
    PageControl->addTab(tsDialog, QStringLiteral("&Dialog"));
}

void TPropertiesDlg::CreateLanguagePage(const TApplInfo& appl)
{
    tsLanguage = new QWidget(PageControl);
    tsLanguage->setObjectName(QStringLiteral("tsLanguage"));
    rbText1 = new QRadioButton(QStringLiteral("Language &1 (") + LanguageName(appl.Language1) + QLatin1Char(')'),
                               tsLanguage);
    rbText1->setObjectName(QStringLiteral("rbText1"));
    rbText2 = new QRadioButton(QStringLiteral("Language &2 (") + LanguageName(appl.Language2) + QLatin1Char(')'),
                               tsLanguage);
    rbText2->setObjectName(QStringLiteral("rbText2"));
    rbDefault = new QRadioButton(QStringLiteral("Default channel name (vSMS)"), tsLanguage);
    rbDefault->setObjectName(QStringLiteral("rbDefault"));
    // The three are one group, and none needs to be checked.
    auto* group = new QButtonGroup(tsLanguage);
    group->setExclusive(true);
    for (QRadioButton* button : {rbText1, rbText2, rbDefault})
        group->addButton(button);
    auto* layout = new QVBoxLayout(tsLanguage);
    for (QRadioButton* button : {rbText1, rbText2, rbDefault})
        layout->addWidget(button);
    layout->addStretch();
    PageControl->addTab(tsLanguage, QStringLiteral("&Language"));
}

void TPropertiesDlg::ShowValues()
{
    // Runs only from the constructor; a second call would append the port and device lists to the
    // combo boxes again.
    const TPropertiesChoice current = CurrentPropertiesChoice(link_);
    // Tab 0 is already current after construction, so this emits no currentChanged; the explicit
    // PageControlChange at the end sets the first hint.
    PageControl->setCurrentIndex(0);

    // The configured port is added when the system does not list it, so a pseudo-terminal path is
    // still offered.
    cbComPort->addItems(OfferedComPorts(ListedSerialPorts(), current.comPort));
    // ComPortToDevice turns the old port-number form into a device path; an empty setting leaves
    // the field blank.
    cbComPort->setCurrentText(current.comPort.isEmpty() ? QString() : ComPortToDevice(current.comPort));
    cbLowSpeed->setChecked(current.lowSpeed);
    // Over a modem the port and speed cannot be changed here; a null link counts as serial.
    const bool serial = !(link_ && link_->IsModem());
    cbComPort->setEnabled(serial);
    cbLowSpeed->setEnabled(serial);

    const QStringList devices = modem_.Devices();
    cbDevice->addItems(devices);
    // ModemDeviceIndex gives -1 for an empty list, which leaves the combo with no selection.
    cbDevice->setCurrentIndex(ModemDeviceIndex(devices, current.modemDevice));
    // The configure button works only when there is a device to configure and a callback to do it.
    btnConfig->setEnabled(!devices.isEmpty() && bool(modem_.configureDevice));

    cbWarnings->setChecked(current.sendWarnings);
    cbHints->setChecked(current.vxHints);
    cbAlwaysOnTop->setChecked(current.alwaysOnTop);
    cbDontShow->setChecked(current.dontShowSplash);

    // With nameDisplay -1 all three calls uncheck, so no button is selected.
    rbText1->setChecked(current.nameDisplay == 0);
    rbText2->setChecked(current.nameDisplay == 1);
    rbDefault->setChecked(current.nameDisplay == 2);

    PageControlChange();
}

TPropertiesChoice TPropertiesDlg::Choice() const
{
    TPropertiesChoice choice;
    // Trimmed, so stray spaces around a typed device path do not become part of the port name.
    choice.comPort = cbComPort->currentText().trimmed();
    choice.lowSpeed = cbLowSpeed->isChecked();
    // Empty when no modem device is listed, matching the empty modemDevice default.
    choice.modemDevice = cbDevice->currentText();
    choice.sendWarnings = cbWarnings->isChecked();
    choice.vxHints = cbHints->isChecked();
    choice.alwaysOnTop = cbAlwaysOnTop->isChecked();
    choice.dontShowSplash = cbDontShow->isChecked();
    // Checked in button order; -1 when none is checked, which is possible only if none was checked
    // on opening.
    choice.nameDisplay = rbText1->isChecked() ? 0 : rbText2->isChecked() ? 1 : rbDefault->isChecked() ? 2 : -1;
    return choice;
}

void TPropertiesDlg::PageControlChange()
{
    // Follows the stored vxHints setting, not the cbHints box, so ticking the box changes nothing
    // until OK applies it. The page's "\r" line breaks become "\n" for the tooltip.
    const QString hint = ToolProperties.vxHints ? PageHint(PageControl->currentIndex()).replace('\r', '\n') : QString();
    VX1->setToolTip(hint);
}

void TPropertiesDlg::btnConfigClick()
{
    // The guards repeat ShowValues' enable rule, so a click with no callback or no device does
    // nothing.
    if (modem_.configureDevice && !cbDevice->currentText().isEmpty())
        modem_.configureDevice(cbDevice->currentText());
}

void TPropertiesDlg::btnOKClick()
{
    // The choice is applied before accept, so the settings are written and acted on while the
    // dialog still exists.
    ApplyPropertiesChoice(Choice(), link_, views_);
    accept();
}

} // namespace vexa
