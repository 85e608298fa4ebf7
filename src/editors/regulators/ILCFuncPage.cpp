/*
 * Lays out, loads and collects the integrating limiting channel's Function page. Load fills both
 * pickers from the application and keeps a pointer to it, so cbILCInputChange can look up the
 * chosen input and show its unit beside the start field. Collect stores the two channel references
 * first, then validates the four numbers in order and stops at the first failure. The fields map
 * onto the channel record as ScaledMin for the start, ScaledMax for the largest error, and Min and
 * Max for the increase and decrease speeds.
 */
#include "editors/regulators/ILCFuncPage.h"

#include "desktop/ValidatedEdits.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/inputs/ScaledInputPage.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vexa {

namespace {

// Start and largest error both range over ±LargestFixedValue.
constexpr int32_t LargestError = LargestFixedValue;
// The speeds, in %/s, run from 0 to this bound.
constexpr int16_t LargestSpeed = 32000;

} // namespace

// A unit "bar" gives "[bar]"; a null channel gives an empty string.
std::string InputUnitLabel(const TChannel* input) { return input ? "[" + input->GetUnit() + "]" : std::string(); }

TILCFuncPage::TILCFuncPage(QWidget* parent) : TKindPage("ILCFunc", "ILC", false, parent)
{
    cbILCActivating = Picker("cbILCActivating");
    lblILCActivating = Label("lblILCActivating", QStringLiteral("Enabling channel"), cbILCActivating);
    cbILCInput = Picker("cbILCInput");
    lblILCInput = Label("lblILCInput", QStringLiteral("Input channel"), cbILCInput);
    // The unit label has no buddy and stays empty until an input is chosen.
    lblILCUnit = Label("lblILCUnit", QString());
    edILCStart = Edit("edILCStart");
    lblILCStart = Label("lblILCStart", QStringLiteral("Start reduction at"), edILCStart);
    edILCMaxError = Edit("edILCMaxError");
    lblILCMaxError = Label("lblILCMaxError", QStringLiteral("Max error"), edILCMaxError);
    edILCMaxInc = Edit("edILCMaxInc");
    lblILCMaxInc = Label("lblILCMaxInc", QStringLiteral("Max increase speed [%/s]"), edILCMaxInc);
    edILCMaxDec = Edit("edILCMaxDec");
    lblILCMaxDec = Label("lblILCMaxDec", QStringLiteral("Max decrease speed [%/s]"), edILCMaxDec);

    int row = 0;
    // The optional third column carries the unit label beside its field.
    const auto place = [&](QWidget* label, QWidget* field, QWidget* beside = nullptr) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        if (beside)
            grid_->addWidget(beside, row, 2);
        ++row;
    };
    place(lblILCActivating, cbILCActivating);
    place(lblILCInput, cbILCInput);
    place(lblILCStart, edILCStart, lblILCUnit);
    place(lblILCMaxError, edILCMaxError);
    place(lblILCMaxInc, edILCMaxInc);
    place(lblILCMaxDec, edILCMaxDec);
    grid_->setRowStretch(row, 1);

    // Keeps the unit label in step with the input picker.
    connect(cbILCInput, &TChannelPicker::OnChange, this, &TILCFuncPage::cbILCInputChange);
}

void TILCFuncPage::Load(const TChannel& buffer, const TApplInfo& appl)
{
    // Kept for cbILCInputChange; the application has to outlive the page's use of it.
    appl_ = &appl;
    cbILCActivating->Fill(appl, DigitalKinds, {"True"});
    cbILCInput->Fill(appl, ILCInputKinds);
    cbILCActivating->SelectChannel(buffer.ChannelRef1, 0);
    cbILCInput->SelectChannel(buffer.ChannelRef2);
    // Called directly so the label matches the loaded input without depending on the picker's
    // signal.
    cbILCInputChange();
    edILCStart->setText(FixedText(buffer.ScaledMin));
    edILCMaxError->setText(FixedText(buffer.ScaledMax));
    edILCMaxInc->setText(QString::number(buffer.Min));
    edILCMaxDec->setText(QString::number(buffer.Max));
}

void TILCFuncPage::cbILCInputChange()
{
    // Without appl_ the input is null and the unit label goes empty.
    const TChannel* input = appl_ ? appl_->FindChannel(cbILCInput->SelectedChannel()) : nullptr;
    lblILCUnit->setText(QString::fromStdString(InputUnitLabel(input)));
}

bool TILCFuncPage::Collect(TChannel& b, bool& pending)
{
    // Index 0 is "True" and -1 is no selection; both store NoChannelId.
    b.ChannelRef1 = cbILCActivating->currentIndex() > 0 ? cbILCActivating->SelectedChannel() : NoChannelId;
    b.ChannelRef2 = cbILCInput->SelectedChannel();
    // Start and largest error may be negative and are not checked against each other; the channel
    // references above are already stored if any of these fail.
    return ValidateFixedEdit(edILCStart, b.ScaledMin, pending, -LargestError, LargestError, lblILCStart->text(), true) &&
           ValidateFixedEdit(edILCMaxError, b.ScaledMax, pending, -LargestError, LargestError, lblILCMaxError->text(),
                             true) &&
           ValidateSmallIntEdit(edILCMaxInc, b.Min, pending, 0, LargestSpeed, lblILCMaxInc->text()) &&
           ValidateSmallIntEdit(edILCMaxDec, b.Max, pending, 0, LargestSpeed, lblILCMaxDec->text());
}

} // namespace vexa
