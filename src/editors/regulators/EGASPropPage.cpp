/*
 * Builds, loads and collects the E-Gas Properties page. Load keeps a pointer to the edit buffer;
 * rbEGASManualClick later reads it to refill the mode fields, so switching modes shows the
 * buffer's values rather than what was typed. Collect runs names, regulators, engine speed
 * channel, speed range, then only the branch for the checked setup mode. It stops at the first
 * field that fails, and names and the engine speed channel are already in the buffer by then.
 * ShowLiveValue fills the read-only value edit only in manual setup.
 */
#include "editors/regulators/EGASPropPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/EditorMessages.h"
#include "editors/inputs/ScaledInputPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <tuple>

namespace vexa {

namespace {

constexpr int32_t LargestRegulator = 32000;
// The speed range shares the bound of the fixed-point edits.
constexpr int32_t LargestSpeed = LargestFixedValue;
// Upper bound for the manual throttle range in millivolts.
constexpr int16_t LargestMillivolts = 32000;

} // namespace

TEGASPropPage::TEGASPropPage(QWidget* parent) : TKindPage("EGASProp", "EGAS", true, parent)
{
    edEGASP = Edit("edEGASP");
    lblEGASP = Label("lblEGASP", QStringLiteral("P-regulator"), edEGASP);
    edEGASI = Edit("edEGASI");
    lblEGASI = Label("lblEGASI", QStringLiteral("I-regulator"), edEGASI);
    edEGASD = Edit("edEGASD");
    lblEGASD = Label("lblEGASD", QStringLiteral("D-regulator"), edEGASD);
    cbEGASEngineSpeed = Picker("cbEGASEngineSpeed");
    lblEGASEngineSpeed = Label("lblEGASEngineSpeed", QStringLiteral("Engine speed channel"), cbEGASEngineSpeed);
    edEGASScMin = Edit("edEGASScMin");
    lblEGASScMin = Label("lblEGASScMin", QStringLiteral("Min [RPM]"), edEGASScMin);
    edEGASScMax = Edit("edEGASScMax");
    lblEGASScMax = Label("lblEGASScMax", QStringLiteral("Max [RPM]"), edEGASScMax);
    // Made directly, not through Edit, and set read-only: it only shows the live value.
    edEGASValue = new QLineEdit(this);
    edEGASValue->setObjectName(QStringLiteral("edEGASValue"));
    SetEditEditable(edEGASValue, false);
    lblEGASValue = Label("lblEGASValue", QStringLiteral("Value, MR [%]"), edEGASValue);

    gbEGASSetup = new QGroupBox(QStringLiteral("Setup mode"), this);
    gbEGASSetup->setObjectName(QStringLiteral("gbEGASSetup"));
    rbEGASManual = Radio("rbEGASManual", QStringLiteral("&Manual setup"), gbEGASSetup);
    rbEGASAuto = Radio("rbEGASAuto", QStringLiteral("A&uto setup"), gbEGASSetup);
    edEGASMin = Edit("edEGASMin");
    lblEGASMin = Label("lblEGASMin", QStringLiteral("Min [mV]"), edEGASMin);
    edEGASMax = Edit("edEGASMax");
    lblEGASMax = Label("lblEGASMax", QStringLiteral("Max [mV]"), edEGASMax);
    cbEGASActivating = Picker("cbEGASActivating");
    lblEGASActivating = Label("lblEGASActivating", QStringLiteral("Enabling channel"), cbEGASActivating);
    auto* setup = new QGridLayout(gbEGASSetup);
    setup->addWidget(rbEGASManual, 0, 0);
    setup->addWidget(lblEGASMin, 1, 0);
    setup->addWidget(edEGASMin, 1, 1);
    setup->addWidget(lblEGASMax, 2, 0);
    setup->addWidget(edEGASMax, 2, 1);
    setup->addWidget(rbEGASAuto, 3, 0);
    setup->addWidget(lblEGASActivating, 4, 0);
    setup->addWidget(cbEGASActivating, 4, 1);
    setup->setColumnStretch(1, 1);
    // Moves the mode fields and their labels into the group box, whose grid lays them out.
    for (QWidget* child : std::initializer_list<QWidget*>{edEGASMin, edEGASMax, cbEGASActivating, lblEGASMin,
                                                         lblEGASMax, lblEGASActivating})
        child->setParent(gbEGASSetup);

    // place puts a label in column 0 and its field in column 1, then moves to the next row.
    int row = 0;
    const auto place = [&](QWidget* label, QWidget* field) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        ++row;
    };
    place(lblEGASP, edEGASP);
    place(lblEGASI, edEGASI);
    place(lblEGASD, edEGASD);
    place(lblEGASEngineSpeed, cbEGASEngineSpeed);
    place(lblEGASScMin, edEGASScMin);
    place(lblEGASScMax, edEGASScMax);
    // The setup group spans both columns of its row.
    grid_->addWidget(gbEGASSetup, row++, 0, 1, 2);
    place(lblEGASValue, edEGASValue);
    // Stretching the row below the last one keeps the rows packed at the top.
    grid_->setRowStretch(row, 1);

    // Both radios share one slot, which works out the mode from rbEGASAuto; clicked comes only
    // from the user, not from setChecked.
    connect(rbEGASManual, &QRadioButton::clicked, this, &TEGASPropPage::rbEGASManualClick);
    connect(rbEGASAuto, &QRadioButton::clicked, this, &TEGASPropPage::rbEGASManualClick);
}

void TEGASPropPage::Load(TChannel& buffer, const TApplInfo* appl)
{
    // Kept for rbEGASManualClick; the buffer has to stay alive while the page can be clicked.
    buffer_ = &buffer;
    LoadNames(buffer);
    // Clears a live value left from the previously shown channel.
    edEGASValue->clear();
    edEGASP->setText(QString::number(buffer.RegP.Value));
    edEGASI->setText(QString::number(buffer.RegI.Value));
    edEGASD->setText(QString::number(buffer.RegD.Value));
    edEGASScMin->setText(FixedText(buffer.ScaledMin));
    edEGASScMax->setText(FixedText(buffer.ScaledMax));
    // Without appl the pickers keep the items they already had, and the selections below are made
    // among those.
    if (appl) {
        // The enabling picker gets "True" as item 0.
        cbEGASActivating->Fill(*appl, DigitalKinds, {"True"});
        cbEGASEngineSpeed->Fill(*appl, KindSet({ctFIN}));
    }
    cbEGASEngineSpeed->SelectChannel(buffer.ChannelRef3);
    (buffer.AutoSelect ? rbEGASAuto : rbEGASManual)->setChecked(true);
    // setChecked does not emit clicked, so the mode handler is called here to set editability and
    // fill the mode fields.
    rbEGASManualClick();
}

void TEGASPropPage::rbEGASManualClick()
{
    // Emitted on every call, including the one from Load.
    emit Changed();
    const bool automatic = rbEGASAuto->isChecked();
    SetEditEditable(edEGASMin, !automatic);
    SetEditEditable(edEGASMax, !automatic);
    // Auto setup empties the millivolt edits; manual refills them from buffer_, discarding
    // anything typed before the switch. Without a buffer both stay empty.
    edEGASMin->setText(!automatic && buffer_ ? QString::number(buffer_->Min) : QString());
    edEGASMax->setText(!automatic && buffer_ ? QString::number(buffer_->Max) : QString());
    SetPickerOpen(cbEGASActivating, automatic);
    // Auto selects the buffer's enabling channel; manual leaves the picker with no selection.
    if (automatic)
        cbEGASActivating->SelectChannel(buffer_ ? buffer_->ChannelRef1 : NoChannelId, 0);
    else
        cbEGASActivating->SelectIndex(-1);
    // Manual mode starts with no live value until ShowLiveValue fills it.
    if (!automatic)
        edEGASValue->clear();
}

bool TEGASPropPage::Collect(TChannel& b, bool& pending)
{
    // Names are collected first, so they reach b even when a later field fails.
    CollectNames(b);
    // The regulators stay what kind of record they are; only the number is edited here.
    for (auto [edit, label, record] : {std::tuple{edEGASP, lblEGASP, &b.RegP}, std::tuple{edEGASI, lblEGASI, &b.RegI},
                                       std::tuple{edEGASD, lblEGASD, &b.RegD}})
        if (!ValidateIntegerEdit(edit, record->Value, pending, 0, LargestRegulator, label->text()))
            return false;
    // Stored before the speed range is validated, so it is kept even if the range fails.
    b.ChannelRef3 = cbEGASEngineSpeed->SelectedChannel();
    // The max is checked against b.ScaledMin as the first call leaves it, then equal ends are
    // refused on the max field: min 800 with max 800 fails.
    if (!ValidateFixedEdit(edEGASScMin, b.ScaledMin, pending, 0, LargestSpeed, lblEGASScMin->text(), true) ||
        !ValidateFixedEdit(edEGASScMax, b.ScaledMax, pending, b.ScaledMin, LargestSpeed, lblEGASScMax->text(), true) ||
        !CheckNotSame(b.ScaledMin == b.ScaledMax, lblEGASScMin->text(), lblEGASScMax->text(), edEGASScMax))
        return false;
    // Auto setup returns before the millivolt fields, so the emptied edits are never validated and
    // b.Min and b.Max are not touched.
    if (rbEGASAuto->isChecked()) {
        // "True" (item 0), nothing or a heading: no enabling channel.
        b.ChannelRef1 = cbEGASActivating->currentIndex() > 0 ? cbEGASActivating->SelectedChannel() : NoChannelId;
        b.AutoSelect = true;
        return true;
    }
    // Both millivolt ends have 0 as their lower bound, so only equal values are refused: Min 4500
    // with Max 500 passes.
    if (!ValidateSmallIntEdit(edEGASMin, b.Min, pending, 0, LargestMillivolts, lblEGASMin->text()) ||
        !ValidateSmallIntEdit(edEGASMax, b.Max, pending, 0, LargestMillivolts, lblEGASMax->text()) ||
        !CheckNotSame(b.Min == b.Max, lblEGASMin->text(), lblEGASMax->text(), edEGASMax))
        return false;
    // ChannelRef1 is left as it was in b in manual setup.
    b.AutoSelect = false;
    return true;
}

void TEGASPropPage::ShowLiveValue(const TChannel& channel, bool live)
{
    // Empty unless the value is live and manual setup is checked.
    edEGASValue->setText(live && !rbEGASAuto->isChecked() ? QString::number(channel.MeasuredInt) : QString());
}

} // namespace vexa
