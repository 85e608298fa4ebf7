/*
 * Builds the SMS output Properties page on TScaledInputPage with its units hidden, forwarding
 * every user change of the store box, message or channel picker as Changed. Load fills the picker
 * from the application when one is given and shows the channel's texts. Collect validates the
 * phone number, stores the message and resolves the picked channel. The picker's first entry
 * stands for no channel.
 */
#include "editors/sms/SMSOUTPropPage.h"

#include "desktop/FileTextFilter.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelPicker.h"
#include "editors/DialogTexts.h"
#include "editors/EditorKindSets.h"
#include "editors/EditorMessages.h"
#include "editors/SlotTextEdit.h"
#include "editors/sms/SmsTextSlots.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vexa {

TSMSOUTPropPage::TSMSOUTPropPage(QWidget* parent) : TScaledInputPage("SMSOUTProp", "SMSOUT", parent)
{
    HideUnits();
    cbSMSOUTStore = Check("cbSMSOUTStore", QStringLiteral("&Store value"));
    edSMSOUTPhone = Edit("edSMSOUTPhone");
    LimitToSlot(edSMSOUTPhone, SmsPhoneSlotBytes);
    lblSMSOUTPhone = Label("lblSMSOUTPhone", QStringLiteral("Phone number"), edSMSOUTPhone);
    // The message memo is created directly rather than through Edit. Tab moves focus instead of
    // inserting a tab character.
    edSMSOUTText = new TMemoEdit(this);
    edSMSOUTText->setObjectName(QStringLiteral("edSMSOUTText"));
    edSMSOUTText->setTabChangesFocus(true);
    // The text length is held to SmsOutMessageMaxLength, 79.
    RestrictToFileText(edSMSOUTText, SmsOutMessageMaxLength);
    lblSMSOUTText = Label("lblSMSOUTText", QStringLiteral("Outgoing message (SMS)"), edSMSOUTText);
    cbSMSOUTChannel = new TChannelPicker(this);
    cbSMSOUTChannel->setObjectName(QStringLiteral("cbSMSOUTChannel"));
    lblSMSOUTChannel = Label("lblSMSOUTChannel", QStringLiteral("Outgoing channel value"), cbSMSOUTChannel);

    int row = 0;
    grid_->addWidget(cbSMSOUTStore, row++, 0, 1, 2);
    grid_->addWidget(lblSMSOUTPhone, row, 0);
    grid_->addWidget(edSMSOUTPhone, row++, 1);
    // The label and the memo each span both columns on rows of their own.
    grid_->addWidget(lblSMSOUTText, row++, 0, 1, 2);
    grid_->addWidget(edSMSOUTText, row++, 0, 1, 2);
    grid_->addWidget(lblSMSOUTChannel, row, 0);
    grid_->addWidget(cbSMSOUTChannel, row++, 1);

    connect(cbSMSOUTStore, &QCheckBox::clicked, this, &TSMSOUTPropPage::Changed);
    connect(edSMSOUTText, &QPlainTextEdit::textChanged, this, &TSMSOUTPropPage::Changed);
    connect(cbSMSOUTChannel, &TChannelPicker::OnChange, this, &TSMSOUTPropPage::Changed);
}

void TSMSOUTPropPage::Load(TChannel& buffer, const TApplInfo* appl)
{
    buffer_ = &buffer;
    LoadNames(buffer);
    // Without appl the picker keeps its earlier entries. The "None" entry becomes index 0, which
    // Collect takes as no channel.
    if (appl)
        cbSMSOUTChannel->Fill(*appl, AllKinds, {"None"});
    cbSMSOUTStore->setChecked(buffer.StoreValue);
    ShowSlotText(edSMSOUTPhone, QString::fromStdString(buffer.Texts[SmsOutPhoneSlot]));
    // MemoText here and StoredText in Collect convert between the slot's stored form and the
    // memo's text.
    edSMSOUTText->setPlainText(MemoText(buffer.Texts[SmsOutMessageSlot]));
    cbSMSOUTChannel->setEnabled(true);
    cbSMSOUTChannel->SelectChannel(buffer.ChannelRef2, 0);
}

bool TSMSOUTPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    b.StoreValue = cbSMSOUTStore->isChecked();
    QString phone = QString::fromStdString(b.Texts[SmsOutPhoneSlot]);
    // On a refused phone number, StoreValue has already been written but the texts and channel are
    // not.
    if (!ValidatePhoneEdit(edSMSOUTPhone, phone, pending, false))
        return false;
    b.Texts[SmsOutPhoneSlot] = phone.toStdString();
    b.Texts[SmsOutMessageSlot] = StoredText(edSMSOUTText->toPlainText());
    // Index 0 ("None") and -1 (nothing selected) both store NoChannelId.
    if (cbSMSOUTChannel->currentIndex() <= 0) {
        b.ChannelRef2 = NoChannelId;
        return true;
    }
    // A real entry whose channel cannot be resolved is reported at the picker and fails the
    // collect.
    if (!cbSMSOUTChannel->ChannelSelected()) {
        ShowEditorError(QString::fromLatin1(ChannelDoesNotExistText), cbSMSOUTChannel);
        return false;
    }
    b.ChannelRef2 = cbSMSOUTChannel->SelectedChannel();
    return true;
}

} // namespace vexa
