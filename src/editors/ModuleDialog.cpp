/*
 * Builds the add-module dialog: three combo boxes (type, bus, address) with buddy labels, framed
 * with OK and Cancel by LayOutFaceDialog. FormShow fills the type list from OfferedModuleTypes and
 * enables controls by the kind of choice. Any change of type or bus refills the free addresses
 * through cbTypeChange. OK composes the module id from the three boxes and accepts only if no such
 * module exists; adding the module is left to the caller.
 */
#include "editors/ModuleDialog.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "editors/ModuleChoice.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/ModuleTypes.h"
#include "model/UserInteraction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace vexa {

namespace {

// Each combo box carries its number in the "HelpContext" property.
constexpr int TypeHelp = 810;
constexpr int AddressHelp = 811;
constexpr int BusHelp = 812;

// The hints break lines with '\r'; SetHint turns these into '\n' for the tooltip.
const char* const ExpansionHint = "Select module type, CAN bus and address. If a module type is missing\r"
                                  "in the list, this means that it is not possible to add more modules\r"
                                  "of that type. The CAN address is automatically updated to show the\r"
                                  "next available address.";
const char* const MasterHint = "Before you can add expansion modules, you must add a master module.\r"
                               "Please select a master module.";
const char* const FullHint = "You cannot add more modules.";

} // namespace

TModuleDialog::TModuleDialog(const TApplInfo& appl, bool hintsShown, QWidget* parent)
    : QDialog(parent), appl_(appl), hintsShown_(hintsShown)
{
    setObjectName(QStringLiteral("ModuleDialog"));
    setWindowTitle(QStringLiteral("Add module"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    const auto combo = [this](const char* name, int help) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setProperty("HelpContext", help);
        return box;
    };
    cbType = combo("cbType", TypeHelp);
    cbBus = combo("cbBus", BusHelp);
    // Bus holds the single entry "A", so its index is 0 and GetBusAddress yields the address
    // unchanged.
    cbBus->addItem(QStringLiteral("A"));
    cbIndex = combo("cbIndex", AddressHelp);
    const auto label = [this](const QString& caption, QWidget* buddy, const char* name) {
        auto* text = new QLabel(caption, this);
        text->setObjectName(QString::fromLatin1(name));
        text->setBuddy(buddy);
        return text;
    };
    lblType = label(QStringLiteral("&Module type"), cbType, "lblType");
    lblBus = label(QStringLiteral("CAN &bus"), cbBus, "lblBus");
    lblIndex = label(QStringLiteral("CAN &address"), cbIndex, "lblIndex");
    // Both type and bus changes refill the address list.
    connect(cbType, &QComboBox::currentIndexChanged, this, &TModuleDialog::cbTypeChange);
    connect(cbBus, &QComboBox::currentIndexChanged, this, &TModuleDialog::cbTypeChange);

    auto* grid = new QGridLayout;
    grid->addWidget(lblType, 0, 0);
    grid->addWidget(cbType, 0, 1);
    grid->addWidget(lblBus, 1, 0);
    grid->addWidget(cbBus, 1, 1);
    grid->addWidget(lblIndex, 2, 0);
    grid->addWidget(cbIndex, 2, 1);
    const TDialogButtons frame = LayOutFaceDialog(this, VX, grid, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TModuleDialog::btnOkClick);
    SetupForm(this);
    // Filled at once, so that the caller may read the choice before showing it.
    FormShow();
}

void TModuleDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a programmatic show centres the dialog over the parent's window and focuses the type
    // box; a spontaneous one, coming from the window system, leaves both alone.
    if (event->spontaneous())
        return;
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    cbType->setFocus();
}

void TModuleDialog::SetHint(const char* hint)
{
    // With hints off the tooltip is cleared, whatever hint is passed.
    VX->setToolTip(hintsShown_ ? QString::fromLatin1(hint).replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString());
}

void TModuleDialog::FormShow()
{
    setWindowTitle(QStringLiteral("Add module"));
    // Blocks cbType's signals while the list is cleared and refilled, so cbTypeChange does not run
    // once per item; it is called once below instead.
    const QSignalBlocker quiet(cbType);
    cbType->clear();
    const TModuleChoice choice = OfferedModuleTypes(appl_);
    const bool expansion = choice.Kind == TModuleChoiceKind::Expansion;
    // Bus and address are enabled only for expansion modules; for a master the address box still
    // gets the first free address from cbTypeChange but cannot be changed.
    for (QWidget* control : {static_cast<QWidget*>(lblBus), static_cast<QWidget*>(cbBus),
                             static_cast<QWidget*>(lblIndex), static_cast<QWidget*>(cbIndex)})
        control->setEnabled(expansion);
    switch (choice.Kind) {
    case TModuleChoiceKind::None:
        // None always comes with an empty type list, so the else branch below also disables OK and
        // shows FullHint.
        lblType->setEnabled(false);
        cbType->setEnabled(false);
        break;
    case TModuleChoiceKind::Expansion:
        SetHint(ExpansionHint);
        break;
    case TModuleChoiceKind::Master:
        setWindowTitle(QStringLiteral("Add master module"));
        SetHint(MasterHint);
        break;
    }
    for (uint8_t type : choice.Types)
        cbType->addItem(QStringLiteral("VEXA ") + QString::fromLatin1(ModuleTypeNames[type]), int(type));
    if (!choice.Types.empty()) {
        cbType->setEnabled(true);
        cbType->setCurrentIndex(0);
        cbTypeChange();
        btnOk->setEnabled(true);
    } else {
        // No type left to add: the hint chosen above is replaced by FullHint and OK stays
        // disabled.
        cbType->setEnabled(false);
        cbIndex->setEnabled(false);
        btnOk->setEnabled(false);
        SetHint(FullHint);
    }
    cbBus->setCurrentIndex(0);
}

void TModuleDialog::cbTypeChange()
{
    cbIndex->clear();
    const uint8_t type = GetSelectedType();
    // With no selection GetSelectedType gives mtNone; if that is out of range the address list
    // stays empty.
    if (type >= ModuleTypeCount)
        return;
    for (uint8_t address : FreeModuleAddresses(appl_, type))
        cbIndex->addItem(QString::number(address));
    cbIndex->setCurrentIndex(0);
}

uint8_t TModuleDialog::GetSelectedType() const
{
    const QVariant type = cbType->currentData();
    // An empty type list has no current data, so the QVariant is invalid and mtNone is returned.
    return type.isValid() ? static_cast<uint8_t>(type.toInt()) : static_cast<uint8_t>(mtNone);
}

uint8_t TModuleDialog::GetBusAddress() const
{
    // An index of -1 counts as bus 0. An empty address box gives text "", which toInt turns into
    // 0, so bus 0 with address "3" gives 3 and with none gives 0.
    const int bus = cbBus->currentIndex() < 0 ? 0 : cbBus->currentIndex();
    return ModuleBusAddress(bus, cbIndex->currentText().toInt());
}

TModuleId TModuleDialog::GetModuleId() const { return MakeModuleId(GetSelectedType(), GetBusAddress()); }

void TModuleDialog::btnOkClick()
{
    if (GetSelectedType() >= ModuleTypeCount)
        return;
    // An id that already exists shows an error and keeps the dialog open without accepting.
    if (appl_.FindModule(GetModuleId())) {
        CurrentUserInteraction().ShowMessageBox("This module already exists. Please select another.", mkError, mbOK, 0,
                                                2);
        return;
    }
    accept();
}

} // namespace vexa
