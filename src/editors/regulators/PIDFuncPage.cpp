#include "editors/regulators/PIDFuncPage.h"

#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/ValueOrChannelSwitch.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Upper bound for each regulator's value.
constexpr int16_t LargestRegulator = 32000;

} // namespace

TPIDFuncPage::TPIDFuncPage(QWidget* parent) : TKindPage("PIDFunc", "PID", false, parent)
{
    cbPIDActivating = Picker("cbPIDActivating");
    lblPIDActivating = Label("lblPIDActivating", QStringLiteral("Enabling channel"), cbPIDActivating);
    cbPIDCommand = Picker("cbPIDCommand");
    lblPIDCommand = Label("lblPIDCommand", QStringLiteral("Command channel"), cbPIDCommand);
    cbPIDFeedback = Picker("cbPIDFeedback");
    lblPIDFeedback = Label("lblPIDFeedback", QStringLiteral("Feedback channel"), cbPIDFeedback);
    // The label's buddy is the switch's edit, so its mnemonic focuses the value field.
    swPIDP = Switch(QStringLiteral("PIDP"));
    lblPIDP = Label("lblPIDP", QStringLiteral("P-regulator"), swPIDP->Edit());
    swPIDI = Switch(QStringLiteral("PIDI"));
    lblPIDI = Label("lblPIDI", QStringLiteral("I-regulator"), swPIDI->Edit());
    swPIDD = Switch(QStringLiteral("PIDD"));
    lblPIDD = Label("lblPIDD", QStringLiteral("D-regulator"), swPIDD->Edit());

    // The two range radios sit together in this group box.
    rgPIDOutputRange = new QGroupBox(QStringLiteral("Output range"), this);
    rgPIDOutputRange->setObjectName(QStringLiteral("rgPIDOutputRange"));
    rbPIDUnipolar = Radio("rbPIDUnipolar", QStringLiteral("&Unipolar (0 - 100 %)"), rgPIDOutputRange);
    rbPIDBipolar = Radio("rbPIDBipolar", QStringLiteral("&Bipolar (-100 - 100 %)"), rgPIDOutputRange);
    auto* range = new QVBoxLayout(rgPIDOutputRange);
    range->addWidget(rbPIDUnipolar);
    range->addWidget(rbPIDBipolar);

    int row = 0;
    const auto place = [&](QWidget* label, QWidget* field) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(field, row, 1);
        ++row;
    };
    place(lblPIDActivating, cbPIDActivating);
    place(lblPIDCommand, cbPIDCommand);
    place(lblPIDFeedback, cbPIDFeedback);
    place(lblPIDP, swPIDP);
    place(lblPIDI, swPIDI);
    place(lblPIDD, swPIDD);
    // The output range group spans both columns.
    grid_->addWidget(rgPIDOutputRange, row++, 0, 1, 2);
    // Stretching the row below the last one keeps the rows at the top.
    grid_->setRowStretch(row, 1);
}

void TPIDFuncPage::Load(TChannel& buffer, const TApplInfo& appl)
{
    // The enabling picker lists digital kinds with "True" first; command and feedback list analog
    // kinds.
    cbPIDActivating->Fill(appl, DigitalKinds, {"True"});
    cbPIDCommand->Fill(appl, AnalogKinds);
    cbPIDFeedback->Fill(appl, AnalogKinds);
    cbPIDActivating->SelectChannel(buffer.ChannelRef1, 0);
    cbPIDCommand->SelectChannel(buffer.ChannelRef2);
    cbPIDFeedback->SelectChannel(buffer.ChannelRef3);
    // Each switch shows its record as a constant or as a parameter channel.
    swPIDP->Load(appl, buffer.RegP);
    swPIDI->Load(appl, buffer.RegI);
    swPIDD->Load(appl, buffer.RegD);
    (buffer.Unipolar ? rbPIDUnipolar : rbPIDBipolar)->setChecked(true);
}

bool TPIDFuncPage::Collect(TChannel& b, bool& pending)
{
    // "True" (item 0), nothing or a heading: no enabling channel.
    b.ChannelRef1 = cbPIDActivating->currentIndex() > 0 ? cbPIDActivating->SelectedChannel() : NoChannelId;
    // Command and feedback are taken as selected, with no check of their own.
    b.ChannelRef2 = cbPIDCommand->SelectedChannel();
    b.ChannelRef3 = cbPIDFeedback->SelectedChannel();
    // The channel references above are already in b when a regulator fails.
    if (!swPIDP->Collect(b.RegP, pending, 0, LargestRegulator, lblPIDP->text()) ||
        !swPIDI->Collect(b.RegI, pending, 0, LargestRegulator, lblPIDI->text()) ||
        !swPIDD->Collect(b.RegD, pending, 0, LargestRegulator, lblPIDD->text()))
        return false;
    // Reached only when all three regulators passed; otherwise b.Unipolar keeps its value.
    b.Unipolar = rbPIDUnipolar->isChecked();
    return true;
}

} // namespace vexa
