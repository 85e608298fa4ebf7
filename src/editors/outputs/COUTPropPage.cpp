/*
 * Property page for current and PWM outputs that edits a channel buffer in place. Load fills the
 * widgets from the buffer and the application, hiding what the module or master lacks, and Collect
 * writes them back, stopping at the first refused value. The mode values live in the buffer's
 * CurrentTable and are shown one mode and one set (factory or adjustable) at a time. Switching a
 * tab first checks and stores the shown values (StoreShownSet) and only then shows the new ones,
 * so shownMode_ and shownSet_ always name what the edits hold. The click handlers write their
 * flags straight into the buffer and call Announce.
 */
#include "editors/outputs/COUTPropPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorMessages.h"
#include "editors/ValueOrChannelSwitch.h"
#include "editors/outputs/CurrentOutputRanges.h"
#include "editors/outputs/LimitsDlg.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace vexa {

namespace {

// Object names of the ten mode edits in field order; the constructor prefixes "ed" and "lbl". The
// order matches ModeCaptions and the layout: min and max current for + then -, start and stop
// slope for + then -, fine control + and -.
constexpr std::array<const char*, ModeValueCount> ModeEditNames{
    "COUTMinP", "COUTMaxP", "COUTMinM", "COUTMaxM", "COUTAccP",
    "COUTRetP", "COUTAccM", "COUTRetM", "COUTFineCtrlP", "COUTFineCtrlM"};

constexpr std::array<const char*, ModeValueCount> ModeCaptions{
    "Min current [mA]", "Max current [mA]", "Min current [mA]", "Max current [mA]", "Start slope [ms]",
    "Stop slope [ms]",  "Start slope [ms]", "Stop slope [ms]",  "Fine control [%]", "Fine control [%]"};

// Captions of the first four fields on a PWM output, where they are mark ratios instead of
// currents.
constexpr std::array<const char*, 4> MrCaptions{"Min MR [%]", "Max MR [%]", "Min MR [%]", "Max MR [%]"};

// Tab indexes of the lower bar: factory default first, then adjustable.
constexpr int FactorySet = 0;
constexpr int AdjustableSet = 1;

// Module types with a dither amplitude; every type in HasFrequency is among them.
bool HasDither(uint8_t moduleType)
{
    return moduleType == mtGJA || moduleType == mtGJA2 || moduleType == mtWYK8 || moduleType == mtGJF2;
}

bool HasFrequency(uint8_t moduleType)
{
    return moduleType == mtGJA2 || moduleType == mtWYK8 || moduleType == mtGJF2;
}

// Auto mode needs an MSC channel; false without a current application.
bool HasMsc()
{
    const TApplInfo* appl = CurrentApplInfo();
    return appl && appl->HasChannelOfKind(ctMSC);
}

} // namespace

// Builds the widgets, lays them out in the page grid with the mode group last and a stretch row
// beneath it, and connects the handlers once everything exists.
TCOUTPropPage::TCOUTPropPage(std::function<bool()> hintsShown, QWidget* parent)
    : TKindPage("COUTProp", "COUT", true, parent), hintsShown_(std::move(hintsShown))
{
    cbCOUTCheck = Check("cbCOUTCheck", QStringLiteral("Chec&k"));
    edCOUTDither = Edit("edCOUTDither");
    lblCOUTDither = Label("lblCOUTDither", QStringLiteral("Dither amplitude"), edCOUTDither);
    lblCOUTDitherUnit = Label("lblCOUTDitherUnit", QStringLiteral("mA"));
    edCOUTDitherFreq = Edit("edCOUTDitherFreq");
    SetEditEditable(edCOUTDitherFreq, false);
    lblCOUTDitherFreq = Label("lblCOUTDitherFreq", QStringLiteral("Dither frequency"), edCOUTDitherFreq);
    lblCOUTDitherFreqUnit = Label("lblCOUTDitherFreqUnit", QStringLiteral("Hz"));
    swCOUTBWL = Switch(QStringLiteral("COUTBWL"));
    lblCOUTBWL = Label("lblCOUTBWL", QStringLiteral("BWL window"), swCOUTBWL->Edit());
    edCOUTValue = new QLineEdit(this);
    edCOUTValue->setObjectName(QStringLiteral("edCOUTValue"));
    SetEditEditable(edCOUTValue, false);
    lblCOUTValue = Label("lblCOUTValue", QStringLiteral("Value"), edCOUTValue);
    btnCOUTLimits = Button("btnCOUTLimits", QStringLiteral("&Limits..."));
    cbCOUTAutoSelect = Check("cbCOUTAutoSelect", QStringLiteral("Auto &select"));
    cbCOUTMultiMode = Check("cbCOUTMultiMode", QStringLiteral("&Multi mode"));
    chbCOUTAutoMode = Check("chbCOUTAutoMode", QStringLiteral("A&uto mode"));
    cbCOUTAutoMode = new TChannelPicker(this);
    cbCOUTAutoMode->setObjectName(QStringLiteral("cbCOUTAutoMode"));
    cbCOUTAdjustable = Check("cbCOUTAdjustable", QStringLiteral("A&djustable"));

    int row = 0;
    grid_->addWidget(cbCOUTCheck, row++, 0, 1, 3);
    grid_->addWidget(lblCOUTDither, row, 0);
    grid_->addWidget(edCOUTDither, row, 1);
    grid_->addWidget(lblCOUTDitherUnit, row++, 2);
    grid_->addWidget(lblCOUTDitherFreq, row, 0);
    grid_->addWidget(edCOUTDitherFreq, row, 1);
    grid_->addWidget(lblCOUTDitherFreqUnit, row++, 2);
    grid_->addWidget(lblCOUTBWL, row, 0);
    grid_->addWidget(swCOUTBWL, row, 1);
    grid_->addWidget(Label("lblCOUTBWLUnit", QStringLiteral("[%]")), row++, 2);
    grid_->addWidget(lblCOUTValue, row, 0);
    grid_->addWidget(edCOUTValue, row++, 1);
    grid_->addWidget(btnCOUTLimits, row, 0);
    grid_->addWidget(cbCOUTAutoSelect, row++, 1, 1, 2);
    grid_->addWidget(cbCOUTMultiMode, row, 0);
    grid_->addWidget(chbCOUTAutoMode, row++, 1, 1, 2);
    grid_->addWidget(cbCOUTAutoMode, row++, 1, 1, 2);

    // The modes: tabs above, the ten values, the sets' tabs below.
    auto* modes = new QGroupBox(this);
    modes->setObjectName(QStringLiteral("gbCOUTModes"));
    auto* modeGrid = new QGridLayout(modes);
    tcCOUTModes1 = new QTabBar(modes);
    tcCOUTModes1->setObjectName(QStringLiteral("tcCOUTModes1"));
    tcCOUTModes1->setDrawBase(true);
    tcCOUTModes2 = new QTabBar(modes);
    tcCOUTModes2->setObjectName(QStringLiteral("tcCOUTModes2"));
    tcCOUTModes2->setShape(QTabBar::RoundedSouth);
    tcCOUTModes2->addTab(QStringLiteral("Factory default"));
    tcCOUTModes2->addTab(QStringLiteral("Adjustable"));
    modeGrid->addWidget(tcCOUTModes1, 0, 0, 1, 4);
    modeGrid->addWidget(Label("lblCOUTPos", QStringLiteral("+")), 1, 1, Qt::AlignHCenter);
    modeGrid->addWidget(Label("lblCOUTNeg", QStringLiteral("-")), 1, 3, Qt::AlignHCenter);
    for (int field = 0; field < ModeValueCount; ++field) {
        const QByteArray name(ModeEditNames[static_cast<size_t>(field)]);
        QLineEdit* edit = Edit("ed" + name);
        QLabel* label = Label("lbl" + name, QString::fromLatin1(ModeCaptions[static_cast<size_t>(field)]), edit);
        ModeEdits[static_cast<size_t>(field)] = edit;
        ModeLabels[static_cast<size_t>(field)] = label;
        // Currents in pairs (+ then -), then slopes and fine control.
        const bool negative = field < 4 ? field >= 2 : (field < 8 ? field >= 6 : field == 9);
        const int line = field < 4 ? field % 2 : (field < 8 ? 2 + field % 2 : 4);
        modeGrid->addWidget(label, 2 + line, negative ? 2 : 0);
        modeGrid->addWidget(edit, 2 + line, negative ? 3 : 1);
    }
    modeGrid->addWidget(tcCOUTModes2, 7, 0, 1, 4);
    modeGrid->addWidget(cbCOUTAdjustable, 8, 0, 1, 4);
    modeGrid->setColumnStretch(1, 1);
    modeGrid->setColumnStretch(3, 1);
    grid_->addWidget(modes, row++, 0, 1, 3);
    grid_->setRowStretch(row, 1);

    // The check box and the auto mode picker only announce; their values are read in Collect.
    connect(cbCOUTCheck, &QCheckBox::clicked, this, &TCOUTPropPage::Announce);
    // Both bars go through TabChanged, which can refuse the switch.
    connect(tcCOUTModes1, &QTabBar::currentChanged, this, [this](int index) { TabChanged(tcCOUTModes1, index); });
    connect(tcCOUTModes2, &QTabBar::currentChanged, this, [this](int index) { TabChanged(tcCOUTModes2, index); });
    connect(cbCOUTMultiMode, &QCheckBox::clicked, this, &TCOUTPropPage::cbCOUTMultiModeClick);
    connect(chbCOUTAutoMode, &QCheckBox::clicked, this, &TCOUTPropPage::chbCOUTAutoModeClick);
    connect(cbCOUTAdjustable, &QCheckBox::clicked, this, &TCOUTPropPage::cbCOUTAdjustableClick);
    connect(cbCOUTAutoSelect, &QCheckBox::clicked, this, &TCOUTPropPage::cbCOUTAutoSelectClick);
    connect(cbCOUTAutoMode, &TChannelPicker::OnChange, this, &TCOUTPropPage::Announce);
    connect(btnCOUTLimits, &QPushButton::clicked, this, &TCOUTPropPage::btnCOUTLimitsClick);
}

// Decided from the current application's master, not from the buffer.
bool TCOUTPropPage::Wyk2() const
{
    const TApplInfo* appl = CurrentApplInfo();
    return appl && appl->GetMasterType() == mtWYK2;
}

// The quiet scope keeps these widget updates from counting as user edits. Every optional control
// is hidden first and shown again only for the kind and module that have it, so nothing from an
// earlier channel stays visible.
void TCOUTPropPage::Load(TChannel& buffer, const TApplInfo& appl)
{
    TQuietScope quiet(quiet_);
    buffer_ = &buffer;
    const bool pwm = buffer.Kind == ctPWM;
    const bool wyk2 = appl.GetMasterType() == mtWYK2;
    for (QWidget* widget : std::initializer_list<QWidget*>{cbCOUTCheck, lblCOUTDither, edCOUTDither, lblCOUTDitherUnit,
                                                           lblCOUTDitherFreq, edCOUTDitherFreq, lblCOUTDitherFreqUnit,
                                                           lblCOUTValue, edCOUTValue})
        widget->hide();
    const TModule* module = appl.FindModule(buffer.GetModuleId());
    // Without the module in the application, the buffer's own module type decides dither; a
    // frequency needs the module itself.
    const uint8_t moduleType = module ? module->ModuleType : buffer.ModuleType;
    const auto showFrequency = [&](const QString& caption, uint16_t frequency) {
        lblCOUTDitherFreq->setText(caption);
        edCOUTDitherFreq->setText(QString::number(frequency));
        for (QWidget* widget : std::initializer_list<QWidget*>{lblCOUTDitherFreq, edCOUTDitherFreq, lblCOUTDitherFreqUnit})
            widget->show();
    };
    // A PWM output shows only the module's PWM frequency and the MR captions; check, dither and
    // live value stay hidden.
    if (pwm) {
        if (module && HasFrequency(moduleType))
            showFrequency(QStringLiteral("PWM frequency"), module->PwmFrequency);
        for (size_t i = 0; i < MrCaptions.size(); ++i)
            ModeLabels[i]->setText(QString::fromLatin1(MrCaptions[i]));
    } else {
        cbCOUTCheck->show();
        if (HasDither(moduleType)) {
            for (QWidget* widget : std::initializer_list<QWidget*>{lblCOUTDither, edCOUTDither, lblCOUTDitherUnit})
                widget->show();
            // The odd output of a pair uses its partner's dither.
            SetEditEditable(edCOUTDither, buffer.Number % 2 == 0);
        }
        // A GJF2 output numbered above 1 shows the module's second dither frequency.
        if (module && HasFrequency(moduleType))
            showFrequency(QStringLiteral("Dither frequency"), moduleType == mtGJF2 && buffer.Number > 1
                                                                  ? module->DitherFrequencyB
                                                                  : module->DitherFrequency);
        lblCOUTValue->show();
        edCOUTValue->show();
        for (size_t i = 0; i < MrCaptions.size(); ++i)
            ModeLabels[i]->setText(QString::fromLatin1(ModeCaptions[i]));
    }
    LoadNames(buffer);
    cbCOUTCheck->setEnabled(!wyk2);
    // Under a WYK2 master the check box is checked and disabled, whatever the buffer holds.
    cbCOUTCheck->setChecked(buffer.CurrentCheck || wyk2);
    edCOUTDither->setText(QString::number(buffer.Dither));
    edCOUTValue->clear();
    swCOUTBWL->Edit()->setText(QStringLiteral("0"));
    swCOUTBWL->Load(appl, buffer.BwlWindow);
    UpdateAutoSelect();

    cbCOUTMultiMode->setVisible(!wyk2);
    cbCOUTMultiMode->setEnabled(!wyk2);
    cbCOUTMultiMode->setChecked(buffer.MultiMode);
    SetModeTabs(buffer.MultiMode);
    {
        const QSignalBlocker modes(tcCOUTModes1);
        const QSignalBlocker sets(tcCOUTModes2);
        tcCOUTModes1->setCurrentIndex(0);
        tcCOUTModes2->setCurrentIndex(FactorySet);
    }
    tcCOUTModesChange();

    cbCOUTAutoMode->Fill(appl, KindSet({ctMSC}));
    // Decided from the master, not from what is on screen: the page may not be shown yet.
    cbCOUTAutoMode->setVisible(!wyk2);
    chbCOUTAutoMode->setVisible(!wyk2);
    // Auto mode is offered only in multi mode and when the application has an MSC channel.
    chbCOUTAutoMode->setEnabled(buffer.MultiMode && appl.HasChannelOfKind(ctMSC));
    chbCOUTAutoMode->setChecked(buffer.AutoMode);
    // Called directly so the picker and the Adjustable box follow the loaded AutoMode; in auto
    // mode this also clears every Adjustable flag of the buffer.
    chbCOUTAutoModeClick();
}

// Tabs are removed from or added at the end until the count matches, labelled "&1", "&2" and so
// on; signals are blocked so the index change caused by removing a tab never reaches TabChanged.
void TCOUTPropPage::SetModeTabs(bool multiMode)
{
    const QSignalBlocker blocker(tcCOUTModes1);
    const int count = multiMode ? ModeCount : 1;
    while (tcCOUTModes1->count() > count)
        tcCOUTModes1->removeTab(tcCOUTModes1->count() - 1);
    while (tcCOUTModes1->count() < count)
        tcCOUTModes1->addTab(QStringLiteral("&%1").arg(tcCOUTModes1->count() + 1));
}

// Auto select is offered only for an adjustable buffer; otherwise the box shows unchecked without
// touching the buffer.
void TCOUTPropPage::UpdateAutoSelect()
{
    if (buffer_ && buffer_->IsAdjustable()) {
        cbCOUTAutoSelect->setEnabled(true);
        cbCOUTAutoSelect->setChecked(buffer_->AutoSelect);
    } else {
        cbCOUTAutoSelect->setEnabled(false);
        cbCOUTAutoSelect->setChecked(false);
    }
}

// E.g. clicking mode 3 while mode 1 is shown: the bar silently returns to mode 1, and SelectTab
// moves it to mode 3 only if mode 1's values pass.
void TCOUTPropPage::TabChanged(QTabBar* bar, int index)
{
    // The bar shows the new tab already: it goes back to the shown one until
    // the values there have passed their checks.
    const int shown = bar == tcCOUTModes1 ? shownMode_ : shownSet_;
    if (index == shown)
        return;
    {
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(shown);
    }
    SelectTab(bar, index);
}

// False without a buffer, for an index outside the bar, or when the shown tab's values are
// refused; true once the new tab is shown.
bool TCOUTPropPage::SelectTab(QTabBar* bar, int index)
{
    if (!buffer_ || index < 0 || index >= bar->count())
        return false;
    if (!tcCOUTModesChanging())
        return false;
    {
        const QSignalBlocker blocker(bar);
        bar->setCurrentIndex(index);
    }
    tcCOUTModesChange();
    return true;
}

// Stores the shown mode and set back into CurrentTable, checking each field against its range;
// returns false at the first refused field, with the fields before it already stored.
bool TCOUTPropPage::StoreShownSet(bool& pending)
{
    TChannel& b = *buffer_;
    const int mode = shownMode_;
    const bool adjustableSet = shownSet_ == AdjustableSet;
    // The adjustable set of a mode that is not adjustable shows empty read-only edits, so there is
    // nothing to read.
    if (adjustableSet && !b.Adjustable[static_cast<size_t>(mode)])
        return true;
    for (int field = 0; field < ModeValueCount; ++field) {
        // A field the page hides for the master (fine control under a WYK2)
        // is neither checked nor collected: its stored value stays.
        if (ModeEdits[static_cast<size_t>(field)]->isHidden())
            continue;
        // The range is computed from the table as it stands, which already holds the fields stored
        // earlier in this loop.
        const TValueRange range = ModeValueRange(b.CurrentTable, field, mode, adjustableSet);
        auto& value = b.CurrentTable[static_cast<size_t>(ModeValueIndex(field, mode, adjustableSet))];
        if (!ValidateSmallIntEdit(ModeEdits[static_cast<size_t>(field)], value, pending, range.Min, range.Max,
                                  ModeLabels[static_cast<size_t>(field)]->text()))
            return false;
    }
    // The mode's Adjustable flag is taken only while the factory set is shown, the only tab where
    // its box can be enabled.
    if (!adjustableSet)
        b.Adjustable[static_cast<size_t>(mode)] = cbCOUTAdjustable->isChecked();
    return true;
}

// pending is local, so whether a tab switch changed a value is not reported from here.
bool TCOUTPropPage::tcCOUTModesChanging()
{
    if (!buffer_)
        return true;
    // Values written back by the checks ("007" -> "7") are no edit of the user's.
    TQuietScope quiet(quiet_);
    bool pending = false;
    return StoreShownSet(pending);
}

// A bar without a tab (-1) counts as index 0. The edits show the values of that mode and set, or
// stay empty and read-only for the adjustable set of a mode that is not adjustable.
void TCOUTPropPage::tcCOUTModesChange()
{
    if (!buffer_)
        return;
    TQuietScope quiet(quiet_);
    shownMode_ = std::max(0, tcCOUTModes1->currentIndex());
    shownSet_ = std::max(0, tcCOUTModes2->currentIndex());
    const auto mode = static_cast<size_t>(shownMode_);
    const bool fineControl = !Wyk2();
    for (size_t field : {size_t{8}, size_t{9}}) {
        ModeEdits[field]->setVisible(fineControl);
        ModeLabels[field]->setVisible(fineControl);
    }
    const TChannel& b = *buffer_;
    const bool adjustableSet = shownSet_ == AdjustableSet;
    const bool editable = !adjustableSet || b.Adjustable[mode];
    for (int field = 0; field < ModeValueCount; ++field) {
        QLineEdit* edit = ModeEdits[static_cast<size_t>(field)];
        SetEditEditable(edit, editable);
        if (editable)
            edit->setText(QString::number(b.CurrentTable[static_cast<size_t>(ModeValueIndex(field, shownMode_, adjustableSet))]));
        else
            edit->clear();
    }
    // The box shows the mode's flag but is usable only on the factory tab outside auto mode.
    cbCOUTAdjustable->setEnabled(!adjustableSet && !chbCOUTAutoMode->isChecked());
    cbCOUTAdjustable->setChecked(b.Adjustable[mode]);
}

void TCOUTPropPage::cbCOUTMultiModeClick()
{
    if (!buffer_)
        return;
    Announce();
    // Runs whenever a mode other than 1 is shown; a refusal undoes the click on the box.
    if (shownMode_ != 0) {
        // Mode 1 is shown next: the mode on show must pass its checks first,
        // else the box and the mode stay as they were.
        if (!SelectTab(tcCOUTModes1, 0)) {
            cbCOUTMultiMode->setChecked(!cbCOUTMultiMode->isChecked());
            return;
        }
    }
    const bool multiMode = cbCOUTMultiMode->isChecked();
    SetModeTabs(multiMode);
    if (multiMode) {
        chbCOUTAutoMode->setEnabled(HasMsc());
        chbCOUTAutoMode->setChecked(buffer_->AutoMode);
    } else {
        chbCOUTAutoMode->setEnabled(false);
        chbCOUTAutoMode->setChecked(false);
    }
    chbCOUTAutoModeClick();
    // The buffer takes the flag only once the auto mode state is settled; cbCOUTAdjustableClick
    // then writes the shown mode's Adjustable flag from the box and refreshes auto select.
    buffer_->MultiMode = multiMode;
    cbCOUTAdjustableClick();
}

void TCOUTPropPage::chbCOUTAutoModeClick()
{
    if (!buffer_)
        return;
    Announce();
    TChannel& b = *buffer_;
    b.AutoMode = chbCOUTAutoMode->isChecked();
    // Entering auto mode selects ChannelRef1 in the picker and clears every mode's Adjustable
    // flag; leaving it clears the picker and takes the flags back from the applied channel when
    // one exists.
    if (b.AutoMode) {
        cbCOUTAutoMode->setEnabled(true);
        cbCOUTAutoMode->SelectChannel(b.ChannelRef1);
        b.Adjustable.fill(false);
        cbCOUTAdjustable->setChecked(false);
        cbCOUTAdjustable->setEnabled(false);
    } else {
        cbCOUTAutoMode->setEnabled(false);
        cbCOUTAutoMode->SelectIndex(-1);
        // The flags return to those of the applied channel; without one they stay.
        const TApplInfo* appl = CurrentApplInfo();
        if (const TChannel* applied = appl ? appl->FindChannel(b.GetId()) : nullptr)
            b.Adjustable = applied->Adjustable;
        cbCOUTAdjustable->setChecked(b.Adjustable[static_cast<size_t>(shownMode_)]);
        // As when the mode is shown: the adjustable set's tab keeps the box disabled.
        cbCOUTAdjustable->setEnabled(shownSet_ == FactorySet);
    }
    cbCOUTAutoMode->setToolTip(cbCOUTAutoMode->currentText());
}

void TCOUTPropPage::cbCOUTAdjustableClick()
{
    if (!buffer_)
        return;
    Announce();
    buffer_->Adjustable[static_cast<size_t>(shownMode_)] = cbCOUTAdjustable->isChecked();
    UpdateAutoSelect();
}

void TCOUTPropPage::cbCOUTAutoSelectClick()
{
    if (!buffer_)
        return;
    Announce();
    buffer_->AutoSelect = cbCOUTAutoSelect->isChecked();
}

void TCOUTPropPage::btnCOUTLimitsClick()
{
    if (!buffer_)
        return;
    // With no hints source the dialog gets hints on. The dialog works on buffer_ itself, and
    // LimitsChanged is emitted only when it reports a change.
    TLimitsDlg dialog(window(), hintsShown_ ? hintsShown_() : true);
    dialog.SetChannel(buffer_);
    dialog.exec();
    if (dialog.Changed())
        emit LimitsChanged();
}

// Writes each control into b in order and returns false at the first refused value, leaving the
// fields before it already written; pending is passed on to every check.
bool TCOUTPropPage::Collect(TChannel& b, bool& pending)
{
    buffer_ = &b;
    CollectNames(b);
    b.CurrentCheck = cbCOUTCheck->isChecked();
    // A dither the page does not show (PWM, modules without dither) stays as loaded.
    if (!edCOUTDither->isHidden() &&
        !ValidateSmallIntEdit(edCOUTDither, b.Dither, pending, DitherRange.Min, DitherRange.Max, lblCOUTDither->text()))
        return false;
    if (!swCOUTBWL->Collect(b.BwlWindow, pending, BwlWindowRange.Min, BwlWindowRange.Max, lblCOUTBWL->text()))
        return false;
    b.AutoSelect = cbCOUTAutoSelect->isChecked();
    if (!StoreShownSet(pending))
        return false;
    b.MultiMode = cbCOUTMultiMode->isChecked();
    b.AutoMode = chbCOUTAutoMode->isChecked();
    // No auto mode or no pick stores no channel; a pick that ChannelSelected does not accept is
    // refused with a message on the picker.
    if (!b.AutoMode || cbCOUTAutoMode->currentIndex() < 0) {
        b.ChannelRef1 = NoChannelId;
    } else if (!cbCOUTAutoMode->ChannelSelected()) {
        ShowEditorError(QString::fromLatin1(ChannelDoesNotExistText), cbCOUTAutoMode);
        return false;
    } else {
        b.ChannelRef1 = cbCOUTAutoMode->SelectedChannel();
    }
    return true;
}

void TCOUTPropPage::ShowLiveValue(const TChannel& channel, bool live)
{
    // The edit shows the measured value only while live and is emptied otherwise.
    edCOUTValue->setText(live ? QString::number(channel.MeasuredInt) : QString());
}

} // namespace vexa
