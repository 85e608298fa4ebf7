/*
 * Builds the SMS input Properties page on TScaledInputPage, places its widgets on grid_, and moves
 * a TChannel's values into the widgets (Load) and back (Collect). Load keeps a pointer to the
 * buffer so the allow-numbers handler can refill the phone edits from its text slots later. Each
 * change of the message edit rewrites the read-only syntax line. Collect validates the edits in a
 * fixed order and stops at the first one refused.
 */
#include "editors/sms/SMSINPropPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/ValidatedEdits.h"
#include "editors/SlotTextEdit.h"
#include "editors/sms/SmsTextSlots.h"
#include "model/Channel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vexa {

QString SmsInSyntax(const QString& message) { return QStringLiteral("#SV#") + message + QStringLiteral("=<Value>"); }

TSMSINPropPage::TSMSINPropPage(QWidget* parent) : TScaledInputPage("SMSINProp", "SMSIN", parent)
{
    cbSMSINAllowNumbers =
        Check("cbSMSINAllowNumbers", QStringLiteral("Only allow incoming SMS from specified phone numbers"));
    // Five edits named edSMSINPhone1 to edSMSINPhone5, each limited to the room of a phone slot.
    for (size_t i = 0; i < edSMSINPhone.size(); ++i) {
        edSMSINPhone[i] = Edit("edSMSINPhone" + QByteArray::number(int(i) + 1));
        LimitToSlot(edSMSINPhone[i], SmsPhoneSlotBytes);
    }
    // The single label belongs to the first phone edit.
    lblSMSINPhones = Label("lblSMSINPhones", QStringLiteral("Phone numbers"), edSMSINPhone[0]);
    edSMSINMsg = Edit("edSMSINMsg");
    LimitToSlot(edSMSINMsg, SmsInMessageSlotBytes);
    lblSMSINMsg = Label("lblSMSINMsg", QStringLiteral("Incoming message (SMS)"), edSMSINMsg);
    edSMSINSyntax = Edit("edSMSINSyntax");
    SetEditEditable(edSMSINSyntax, false);
    // The syntax line is the program's own text, never an edit of the user's.
    AnnounceWhileEditable(edSMSINSyntax);
    lblSMSINSyntax = Label("lblSMSINSyntax", QStringLiteral("Complete incoming message syntax"), edSMSINSyntax);
    edSMSINMin = Edit("edSMSINMin");
    lblSMSINMin = Label("lblSMSINMin", QStringLiteral("Min"), edSMSINMin);
    edSMSINMax = Edit("edSMSINMax");
    lblSMSINMax = Label("lblSMSINMax", QStringLiteral("Max"), edSMSINMax);
    edSMSINAdjValue = Edit("edSMSINAdjValue");
    lblSMSINAdjValue = Label("lblSMSINAdjValue", QStringLiteral("Adjustable value"), edSMSINAdjValue);
    edSMSINValue = Edit("edSMSINValue");
    lblSMSINValue = Label("lblSMSINValue", QStringLiteral("Factory default value"), edSMSINValue);

    int row = 0;
    // The checkbox spans both columns of the first row.
    grid_->addWidget(cbSMSINAllowNumbers, row++, 0, 1, 2);
    grid_->addWidget(lblSMSINPhones, row, 0);
    // The label shares the first phone row; each phone edit takes its own row in column 1, so row
    // ends just after the fifth.
    for (QLineEdit* phone : edSMSINPhone)
        grid_->addWidget(phone, row++, 1);
    const auto place = [&](QLabel* label, QLineEdit* edit) {
        grid_->addWidget(label, row, 0);
        grid_->addWidget(edit, row++, 1);
    };
    place(lblSMSINMsg, edSMSINMsg);
    place(lblSMSINSyntax, edSMSINSyntax);
    place(lblSMSINMin, edSMSINMin);
    place(lblSMSINMax, edSMSINMax);
    place(lblSMSINAdjValue, edSMSINAdjValue);
    place(lblSMSINValue, edSMSINValue);
    // Stretching the row below the last widget keeps them all at the top.
    grid_->setRowStretch(row, 1);

    // clicked fires only on user action, not on setChecked, which is why Load calls the handler
    // itself.
    connect(cbSMSINAllowNumbers, &QCheckBox::clicked, this, &TSMSINPropPage::cbSMSINAllowNumbersClick);
    connect(edSMSINMsg, &QLineEdit::textChanged, this, &TSMSINPropPage::edSMSINMsgChange);
}

void TSMSINPropPage::Load(TChannel& buffer)
{
    buffer_ = &buffer;
    LoadNames(buffer);
    cbSMSINAllowNumbers->setChecked(buffer.CurrentCheck);
    // setChecked does not emit clicked, so the phone edits are set here explicitly; this also
    // emits Changed.
    cbSMSINAllowNumbersClick();
    ShowSlotText(edSMSINMsg, QString::fromStdString(buffer.Texts[SmsInMessageSlot]));
    // Called directly so the syntax line matches even when setting the text emits no change.
    edSMSINMsgChange();
    edSMSINMin->setText(FixedText(buffer.ScaledMin));
    edSMSINMax->setText(FixedText(buffer.ScaledMax));
    edSMSINAdjValue->setText(FixedText(buffer.AdjValue));
    edSMSINValue->setText(FixedText(buffer.SimValue));
}

void TSMSINPropPage::cbSMSINAllowNumbersClick()
{
    // Emitted on every call, including the one from Load.
    emit Changed();
    const bool on = cbSMSINAllowNumbers->isChecked();
    for (size_t i = 0; i < edSMSINPhone.size(); ++i) {
        SetEditEditable(edSMSINPhone[i], on);
        // Unticking clears and locks the edits; ticking again refills them from buffer_ slots 0 to
        // 4, not from what was typed before. Before any Load, buffer_ is null and the edits stay
        // blank.
        ShowSlotText(edSMSINPhone[i], on && buffer_ ? QString::fromStdString(buffer_->Texts[i]) : QString());
    }
    lblSMSINPhones->setEnabled(on);
}

void TSMSINPropPage::edSMSINMsgChange() { edSMSINSyntax->setText(SmsInSyntax(edSMSINMsg->text())); }

bool TSMSINPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    b.CurrentCheck = cbSMSINAllowNumbers->isChecked();
    for (size_t i = 0; i < edSMSINPhone.size(); ++i) {
        // With the box unticked every phone slot is emptied, whatever the edits held.
        if (!b.CurrentCheck) {
            b.Texts[i].clear();
            continue;
        }
        // The buffer's current text goes in and the validated text comes back. This page passes
        // true where the SMS output page passes false.
        QString phone = QString::fromStdString(b.Texts[i]);
        // Slots before a refused one already hold their new texts.
        if (!ValidatePhoneEdit(edSMSINPhone[i], phone, pending, true))
            return false;
        b.Texts[i] = phone.toStdString();
    }
    b.Texts[SmsInMessageSlot] = edSMSINMsg->text().toStdString();
    // The && chain stops at the first refusal, so each later bound uses values already validated.
    // Min lies within plus or minus LargestFixedValue, Max is at least Min, and both other values
    // lie between them. With Min 0 and Max 100, an adjustable value of 150 is refused.
    return ValidateFixedEdit(edSMSINMin, b.ScaledMin, pending, -LargestFixedValue, LargestFixedValue, lblSMSINMin->text(), true) &&
           ValidateFixedEdit(edSMSINMax, b.ScaledMax, pending, b.ScaledMin, LargestFixedValue, lblSMSINMax->text(), true) &&
           ValidateFixedEdit(edSMSINAdjValue, b.AdjValue, pending, b.ScaledMin, b.ScaledMax, lblSMSINAdjValue->text(),
                             true) &&
           ValidateFixedEdit(edSMSINValue, b.SimValue, pending, b.ScaledMin, b.ScaledMax, lblSMSINValue->text(), true);
}

} // namespace vexa
