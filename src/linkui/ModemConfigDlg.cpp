/*
 * Edits the modem settings. The constructor reads them with ReadModemSettings into four fields
 * laid out in a form. btnOkClick builds a fresh TModemSettings from those fields, writes it back
 * with WriteModemSettings and ends the dialog with mrOk; Cancel ends it with mrCancel and writes
 * nothing. The dialog keeps only a reference to the QSettings, so the settings object must outlive
 * the dialog.
 */
#include "linkui/ModemConfigDlg.h"

#include "desktop/FormHelpers.h"
#include "link/ModemSettings.h"
#include "model/MessageBoxTypes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexa {

namespace {

constexpr int PortRates[] = {9600, 19200, 38400, 57600, 115200};

} // namespace

TModemConfigDlg::TModemConfigDlg(QSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("ModemConfigDlg"));
    setWindowTitle(QStringLiteral("Configure device"));
    const TModemSettings modem = ReadModemSettings(settings_);
    edInit = new QLineEdit(modem.InitCommand, this);
    edInit->setObjectName(QStringLiteral("edInit"));
    edPrefix = new QLineEdit(modem.DialPrefix, this);
    edPrefix->setObjectName(QStringLiteral("edPrefix"));
    cbRate = new QComboBox(this);
    cbRate->setObjectName(QStringLiteral("cbRate"));
    for (int rate : PortRates)
        cbRate->addItem(QString::number(rate), rate);
    // A stored rate outside PortRates is appended as its own item, so findData then finds it. A
    // stored 4800, for example, is shown and is written back unchanged on OK.
    if (cbRate->findData(modem.PortRate) < 0)
        cbRate->addItem(QString::number(modem.PortRate), modem.PortRate);
    cbRate->setCurrentIndex(cbRate->findData(modem.PortRate));
    seTimeout = new QSpinBox(this);
    seTimeout->setObjectName(QStringLiteral("seTimeout"));
    // setValue clamps to this range, so a stored time-out of 0 shows and is saved as 1, and one
    // above 600 shows and is saved as 600.
    seTimeout->setRange(1, 600);
    seTimeout->setSuffix(QStringLiteral(" s"));
    seTimeout->setValue(modem.DialTimeoutSeconds);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Init command"), edInit);
    form->addRow(QStringLiteral("&Dial prefix"), edPrefix);
    form->addRow(QStringLiteral("&Port rate"), cbRate);
    form->addRow(QStringLiteral("Dial &time-out"), seTimeout);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(btnOk, &QPushButton::clicked, this, &TModemConfigDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    SetupForm(this);
}

void TModemConfigDlg::btnOkClick()
{
    TModemSettings modem;
    modem.InitCommand = edInit->text().trimmed();
    // An empty or blank prefix is not stored empty; it keeps the value of a fresh TModemSettings
    // instead. The init command, by contrast, is stored empty when left blank.
    modem.DialPrefix = edPrefix->text().trimmed().isEmpty() ? modem.DialPrefix : edPrefix->text().trimmed();
    modem.PortRate = cbRate->currentData().toInt();
    modem.DialTimeoutSeconds = seTimeout->value();
    WriteModemSettings(settings_, modem);
    done(mrOk);
}

} // namespace vexa
