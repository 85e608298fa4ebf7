/*
 * Runs the memorizing channel's Properties page. The constructor builds the input picker, the
 * replace-or-add choice and two check boxes, and a click on either check box emits Changed. Load
 * shows a channel's buffer, and Collect writes the same fields back without any checks, so it
 * cannot fail.
 */
#include "editors/messages/MEMPropPage.h"

#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

TMEMPropPage::TMEMPropPage(QWidget* parent) : TKindPage("MEMProp", "MEM", true, parent)
{
    cbMEMInput = Picker("cbMEMInput");
    lblMEMInput = Label("lblMEMInput", QStringLiteral("Memorize channel"), cbMEMInput);
    rgMEMAction = new QGroupBox(QStringLiteral("Action"), this);
    rgMEMAction->setObjectName(QStringLiteral("rgMEMAction"));
    rbMEMReplace = Radio("rbMEMReplace", QStringLiteral("&Replace"), rgMEMAction);
    rbMEMAdd = Radio("rbMEMAdd", QStringLiteral("A&dd"), rgMEMAction);
    auto* action = new QVBoxLayout(rgMEMAction);
    action->addWidget(rbMEMReplace);
    action->addWidget(rbMEMAdd);
    cbMEMStore = Check("cbMEMStore", QStringLiteral("&Store value"));
    cbMEMReset = Check("cbMEMReset", QStringLiteral("Allow reset to &zero"));

    int row = 0;
    grid_->addWidget(lblMEMInput, row, 0);
    grid_->addWidget(cbMEMInput, row++, 1);
    grid_->addWidget(rgMEMAction, row++, 0, 1, 2);
    grid_->addWidget(cbMEMStore, row++, 0, 1, 2);
    grid_->addWidget(cbMEMReset, row++, 0, 1, 2);
    grid_->setRowStretch(row, 1);
    for (QCheckBox* box : {cbMEMStore, cbMEMReset})
        connect(box, &QCheckBox::clicked, this, &TKindPage::Changed);
}

void TMEMPropPage::Load(const TChannel& buffer, const TApplInfo* appl)
{
    LoadNames(buffer);
    // Without application info the picker keeps its earlier list before the selection below is
    // made.
    if (appl)
        cbMEMInput->Fill(*appl, AllKinds);
    cbMEMInput->SelectChannel(buffer.ChannelRef2);
    (buffer.ActionAdd ? rbMEMAdd : rbMEMReplace)->setChecked(true);
    cbMEMStore->setChecked(buffer.StoreValue);
    // "Allow reset to &zero" is kept in the first element of Adjustable.
    cbMEMReset->setChecked(buffer.Adjustable[0]);
}

void TMEMPropPage::Collect(TChannel& b)
{
    CollectNames(b);
    // Nothing chosen or a kind heading: no channel.
    b.ChannelRef2 = cbMEMInput->SelectedChannel();
    // Replace is stored as ActionAdd false.
    b.ActionAdd = rbMEMAdd->isChecked();
    b.StoreValue = cbMEMStore->isChecked();
    b.Adjustable[0] = cbMEMReset->isChecked();
}

} // namespace vexa
