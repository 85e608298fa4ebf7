/*
 * Property page for channels of kind CMSG. It holds delays, options, display texts in two
 * languages for a left and a right part, and for each part a channel with an optional bar graph
 * range. Load fills the widgets from a channel and keeps a pointer to it. The click handlers ask
 * MessageLayoutLook, RightPartLook and BarGraphRangeLook how each dependent widget should look and
 * apply the answer, cascading from layout to dual to bar graph range. The bar graph handlers also
 * write their check into that channel at once. Collect validates the widgets and copies them into
 * a channel, leaving out the rows or parts that the layout and the dual option switch off.
 */
#include "editors/messages/CMSGPropPage.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/ValidatedEdits.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/EditorMessages.h"
#include "editors/messages/IMSGPropPage.h"
#include "editors/messages/MessageLayout.h"
#include "editors/SlotTextEdit.h"
#include "model/ChannelMsgLayouts.h"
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

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Both delays are accepted from 0 up to this value.
constexpr int16_t LongestDelay = 32000;
constexpr int32_t LargestGraphValue = LargestFixedValue;

void ShowField(QLineEdit* edit, const TFieldLook& look)
{
    // Editability is set before the text is shown.
    SetEditEditable(edit, look.Editable);
    ShowSlotText(edit, Text(look.Text));
}

void ShowBox(QCheckBox* box, const TBoxLook& look)
{
    box->setEnabled(look.Enabled);
    box->setChecked(look.Checked);
}

// An open picker shows the channel (a heading at the top gives way to the
// channel below it); a locked one shows nothing.
void ShowPicker(TChannelPicker* picker, const TPickerLook& look)
{
    SetPickerOpen(picker, look.Open);
    picker->SelectChannel(look.Channel);
    if (look.Open && picker->currentIndex() >= 0)
        picker->SelectIndex(MessagePickerIndex(picker->currentIndex()));
}

} // namespace

TCMSGPropPage::TCMSGPropPage(QWidget* parent) : TKindPage("CMSGProp", "CMSG", true, parent)
{
    edCMSGDelayOn = Edit("edCMSGDelayOn");
    lblCMSGDelayOn = Label("lblCMSGDelayOn", QStringLiteral("Delay, on"), edCMSGDelayOn);
    edCMSGDelayOff = Edit("edCMSGDelayOff");
    lblCMSGDelayOff = Label("lblCMSGDelayOff", QStringLiteral("Delay. off"), edCMSGDelayOff);
    cbCMSGShowAlways = Check("cbCMSGShowAlways", QStringLiteral("&Show always"));
    rgCMSGLayout = new QGroupBox(QStringLiteral("Layout"), this);
    rgCMSGLayout->setObjectName(QStringLiteral("rgCMSGLayout"));
    rbCMSGTextOnly = Radio("rbCMSGTextOnly", QStringLiteral("Text &only"), rgCMSGLayout);
    rbCMSGTextAndChannel = Radio("rbCMSGTextAndChannel", QStringLiteral("Text and c&hannel"), rgCMSGLayout);
    auto* layoutBox = new QVBoxLayout(rgCMSGLayout);
    layoutBox->addWidget(rbCMSGTextOnly);
    layoutBox->addWidget(rbCMSGTextAndChannel);
    cbCMSGBold = Check("cbCMSGBold", QStringLiteral("&Bold text"));
    cbCMSGDual = Check("cbCMSGDual", QStringLiteral("&Dual channels"));
    // Each pair holds a member's address and its object name, so the edit is created and stored
    // through one line per member.
    for (auto [edit, name] : {std::pair{&edCMSGText10, "edCMSGText10"}, std::pair{&edCMSGText11, "edCMSGText11"},
                              std::pair{&edCMSGText12, "edCMSGText12"}, std::pair{&edCMSGText20, "edCMSGText20"},
                              std::pair{&edCMSGText21, "edCMSGText21"}, std::pair{&edCMSGText22, "edCMSGText22"},
                              std::pair{&edCMSGText2Lang1, "edCMSGText2Lang1"},
                              std::pair{&edCMSGText2Lang2, "edCMSGText2Lang2"}})
        *edit = Edit(name);
    // Left rows are limited to the row text slot and the right texts to the narrower right slot.
    for (QLineEdit* edit : {edCMSGText10, edCMSGText11, edCMSGText12, edCMSGText20, edCMSGText21, edCMSGText22})
        LimitToSlot(edit, channel_layouts::RowTextSlot);
    for (QLineEdit* edit : {edCMSGText2Lang1, edCMSGText2Lang2})
        LimitToSlot(edit, channel_layouts::RightTextSlot);
    cbCMSGLChannel = Picker("cbCMSGLChannel");
    lblCMSGLChannel = Label("lblCMSGLChannel", QStringLiteral("Left channel"), cbCMSGLChannel);
    cbCMSGBarGraphL = Check("cbCMSGBarGraphL", QStringLiteral("&Left bar graph"));
    edCMSGMinL = Edit("edCMSGMinL");
    lblCMSGMinL = Label("lblCMSGMinL", QStringLiteral("Graph min, left"), edCMSGMinL);
    edCMSGMaxL = Edit("edCMSGMaxL");
    lblCMSGMaxL = Label("lblCMSGMaxL", QStringLiteral("Graph max, left"), edCMSGMaxL);
    cbCMSGRChannel = Picker("cbCMSGRChannel");
    lblCMSGRChannel = Label("lblCMSGRChannel", QStringLiteral("Right channel"), cbCMSGRChannel);
    cbCMSGBarGraphR = Check("cbCMSGBarGraphR", QStringLiteral("&Right bar graph"));
    edCMSGMinR = Edit("edCMSGMinR");
    lblCMSGMinR = Label("lblCMSGMinR", QStringLiteral("Graph min, right"), edCMSGMinR);
    edCMSGMaxR = Edit("edCMSGMaxR");
    lblCMSGMaxR = Label("lblCMSGMaxR", QStringLiteral("Graph max, right"), edCMSGMaxR);

    // Options on top, the left part in columns 0-1, the right part in columns 2-3.
    int row = 0;
    grid_->addWidget(lblCMSGDelayOn, row, 0);
    grid_->addWidget(edCMSGDelayOn, row, 1);
    grid_->addWidget(lblCMSGDelayOff, row, 2);
    grid_->addWidget(edCMSGDelayOff, row++, 3);
    // The layout group spans three rows on the left while the three option boxes stack beside it.
    grid_->addWidget(rgCMSGLayout, row, 0, 3, 2);
    grid_->addWidget(cbCMSGShowAlways, row++, 2, 1, 2);
    grid_->addWidget(cbCMSGBold, row++, 2, 1, 2);
    grid_->addWidget(cbCMSGDual, row++, 2, 1, 2);
    grid_->addWidget(Label("lblCMSGText1", QStringLiteral("Left display text, language 1"), edCMSGText10), row, 0, 1, 2);
    grid_->addWidget(Label("lblCMSGText2Lang1", QStringLiteral("Right display text, language 1"), edCMSGText2Lang1),
                     row++, 2, 1, 2);
    grid_->addWidget(edCMSGText10, row, 0, 1, 2);
    grid_->addWidget(edCMSGText2Lang1, row++, 2, 1, 2);
    grid_->addWidget(edCMSGText11, row++, 0, 1, 2);
    grid_->addWidget(edCMSGText12, row++, 0, 1, 2);
    grid_->addWidget(Label("lblCMSGText2", QStringLiteral("Left display text, language 2"), edCMSGText20), row, 0, 1, 2);
    grid_->addWidget(Label("lblCMSGText2Lang2", QStringLiteral("Right display text, language 2"), edCMSGText2Lang2),
                     row++, 2, 1, 2);
    grid_->addWidget(edCMSGText20, row, 0, 1, 2);
    grid_->addWidget(edCMSGText2Lang2, row++, 2, 1, 2);
    grid_->addWidget(edCMSGText21, row++, 0, 1, 2);
    grid_->addWidget(edCMSGText22, row++, 0, 1, 2);
    grid_->addWidget(lblCMSGLChannel, row, 0);
    grid_->addWidget(cbCMSGLChannel, row, 1);
    grid_->addWidget(lblCMSGRChannel, row, 2);
    grid_->addWidget(cbCMSGRChannel, row++, 3);
    grid_->addWidget(cbCMSGBarGraphL, row, 0, 1, 2);
    grid_->addWidget(cbCMSGBarGraphR, row++, 2, 1, 2);
    grid_->addWidget(lblCMSGMinL, row, 0);
    grid_->addWidget(edCMSGMinL, row, 1);
    grid_->addWidget(lblCMSGMinR, row, 2);
    grid_->addWidget(edCMSGMinR, row++, 3);
    grid_->addWidget(lblCMSGMaxL, row, 0);
    grid_->addWidget(edCMSGMaxL, row, 1);
    grid_->addWidget(lblCMSGMaxR, row, 2);
    grid_->addWidget(edCMSGMaxR, row++, 3);
    // The stretch row after the last field absorbs extra height, so the fields stay packed at the
    // top.
    grid_->setRowStretch(row, 1);
    grid_->setColumnStretch(3, 1);

    // Both radio buttons share one handler, which reads which one is checked.
    connect(rbCMSGTextOnly, &QRadioButton::clicked, this, &TCMSGPropPage::rgCMSGLayoutClick);
    connect(rbCMSGTextAndChannel, &QRadioButton::clicked, this, &TCMSGPropPage::rgCMSGLayoutClick);
    connect(cbCMSGBold, &QCheckBox::clicked, this, &TCMSGPropPage::cbCMSGBoldClick);
    connect(cbCMSGDual, &QCheckBox::clicked, this, &TCMSGPropPage::cbCMSGDualClick);
    connect(cbCMSGBarGraphL, &QCheckBox::clicked, this, &TCMSGPropPage::cbCMSGBarGraphLClick);
    connect(cbCMSGBarGraphR, &QCheckBox::clicked, this, &TCMSGPropPage::cbCMSGBarGraphRClick);
    // Show always affects no other widget, so its click only reports the change.
    connect(cbCMSGShowAlways, &QCheckBox::clicked, this, &TKindPage::Changed);
}

void TCMSGPropPage::Load(TChannel& buffer, const TApplInfo* appl)
{
    // The pointer is stored first, because the handlers called below return early without it.
    buffer_ = &buffer;
    LoadNames(buffer);
    edCMSGDelayOn->setText(QString::number(buffer.DelayOn));
    edCMSGDelayOff->setText(QString::number(buffer.DelayOff));
    // Without appl the pickers keep the entries they already hold.
    if (appl) {
        cbCMSGLChannel->Fill(*appl, AllKinds);
        cbCMSGRChannel->Fill(*appl, AllKinds);
    }
    // Only the first row texts are loaded directly. The lower rows and the right texts are filled
    // by the handlers from the buffer, through the looks.
    ShowSlotText(edCMSGText10, Text(buffer.Texts[FirstRowSlots[0]]));
    ShowSlotText(edCMSGText20, Text(buffer.Texts[FirstRowSlots[1]]));
    cbCMSGShowAlways->setChecked(buffer.ShowAlways);
    (buffer.TextOnly ? rbCMSGTextOnly : rbCMSGTextAndChannel)->setChecked(true);
    cbCMSGBold->setChecked(buffer.BoldText);
    // Running the layout handler cascades through the dual, bar graph and bold handlers, so every
    // dependent widget reflects the loaded channel.
    rgCMSGLayoutClick();
}

void TCMSGPropPage::rgCMSGLayoutClick()
{
    // Changed is emitted even before a buffer is loaded; the rest of the handler needs the buffer.
    emit Changed();
    if (!buffer_)
        return;
    const TMessageLayoutLook look = MessageLayoutLook(*buffer_, rbCMSGTextOnly->isChecked());
    // The order here must match look.LowerRows: left rows 1 and 2, then right rows 1 and 2.
    const std::array<QLineEdit*, 4> lower = {edCMSGText11, edCMSGText12, edCMSGText21, edCMSGText22};
    for (size_t i = 0; i < lower.size(); ++i)
        ShowField(lower[i], look.LowerRows[i]);
    ShowPicker(cbCMSGLChannel, look.Channel);
    ShowBox(cbCMSGBarGraphL, look.LeftBarGraph);
    // An enabled box drives the range fields through its own handler; a disabled one shows the
    // range as for an unchecked box.
    if (look.LeftBarGraph.Enabled)
        cbCMSGBarGraphLClick();
    else
        ShowBarGraphRange(false, false);
    ShowBox(cbCMSGDual, look.Dual);
    // Without the right part (text only, or dual off) the right side is locked and empty.
    cbCMSGDualClick();
    // Bold is reapplied so that fields re-shown by the look keep the bold setting.
    cbCMSGBoldClick();
}

void TCMSGPropPage::cbCMSGBoldClick()
{
    emit Changed();
    SetEditsBold({edCMSGText10, edCMSGText11, edCMSGText12, edCMSGText20, edCMSGText21, edCMSGText22,
                  edCMSGText2Lang1, edCMSGText2Lang2},
                 cbCMSGBold->isChecked());
}

void TCMSGPropPage::cbCMSGDualClick()
{
    emit Changed();
    if (!buffer_)
        return;
    const TRightPartLook look = RightPartLook(*buffer_, cbCMSGDual->isChecked());
    ShowField(edCMSGText2Lang1, look.Texts[0]);
    ShowField(edCMSGText2Lang2, look.Texts[1]);
    // A locked picker is given NoChannelId, so it shows no selection instead of the buffer's
    // channel.
    ShowPicker(cbCMSGRChannel, {look.Channel.Open, look.Channel.Open ? look.Channel.Channel : NoChannelId});
    ShowBox(cbCMSGBarGraphR, look.BarGraph);
    if (look.BarGraph.Enabled)
        cbCMSGBarGraphRClick();
    else
        ShowBarGraphRange(true, false);
}

void TCMSGPropPage::ShowBarGraphRange(bool right, bool checked)
{
    if (!buffer_)
        return;
    // look[0] is the minimum and look[1] the maximum, formatted with the locale's decimal
    // separator.
    const std::array<TFieldLook, 2> look = BarGraphRangeLook(*buffer_, right, checked, LocaleDecimalSeparator());
    ShowField(right ? edCMSGMinR : edCMSGMinL, look[0]);
    ShowField(right ? edCMSGMaxR : edCMSGMaxL, look[1]);
}

void TCMSGPropPage::cbCMSGBarGraphLClick()
{
    emit Changed();
    // Writing the check into the buffer right away lets later look queries see it before Collect
    // runs.
    if (buffer_)
        buffer_->BarGraph = cbCMSGBarGraphL->isChecked();
    ShowBarGraphRange(false, cbCMSGBarGraphL->isChecked());
}

void TCMSGPropPage::cbCMSGBarGraphRClick()
{
    emit Changed();
    if (buffer_)
        buffer_->RightBarGraph = cbCMSGBarGraphR->isChecked();
    ShowBarGraphRange(true, cbCMSGBarGraphR->isChecked());
}

// No selection is accepted as NoChannelId. A selected entry that is not a channel, such as a
// heading, is refused, and the error box focuses the picker.
bool TCMSGPropPage::CollectChannel(TChannelPicker* picker, TChannelId& reference)
{
    if (picker->currentIndex() < 0) {
        reference = NoChannelId;
        return true;
    }
    if (!picker->ChannelSelected()) {
        ShowEditorError(QString::fromLatin1(ChannelDoesNotExistText), picker);
        return false;
    }
    reference = picker->SelectedChannel();
    return true;
}

// Fields are checked top-down and the first invalid one stops Collect, leaving b partly filled.
// pending is passed through to each validator.
bool TCMSGPropPage::Collect(TChannel& b, bool& pending)
{
    CollectNames(b);
    if (!ValidateSmallIntEdit(edCMSGDelayOn, b.DelayOn, pending, 0, LongestDelay, lblCMSGDelayOn->text()) ||
        !ValidateSmallIntEdit(edCMSGDelayOff, b.DelayOff, pending, 0, LongestDelay, lblCMSGDelayOff->text()))
        return false;
    b.ShowAlways = cbCMSGShowAlways->isChecked();
    b.TextOnly = rbCMSGTextOnly->isChecked();
    b.BoldText = cbCMSGBold->isChecked();
    b.RightPart = cbCMSGDual->isChecked();
    b.Texts[FirstRowSlots[0]] = edCMSGText10->text().toStdString();
    b.Texts[FirstRowSlots[1]] = edCMSGText20->text().toStdString();
    // Exactly one of the two is collected: the lower row texts for text only, or the left channel
    // and its graph range otherwise. Whatever is skipped keeps its previous value in b.
    if (b.TextOnly) {
        const std::array<QLineEdit*, 4> lower = {edCMSGText11, edCMSGText12, edCMSGText21, edCMSGText22};
        for (size_t i = 0; i < lower.size(); ++i)
            b.Texts[static_cast<size_t>(LowerRowSlots[i])] = lower[i]->text().toStdString();
    } else {
        if (!CollectChannel(cbCMSGLChannel, b.ChannelRef1))
            return false;
        // A graph minimum above its maximum is the user's choice.
        if (cbCMSGBarGraphL->isChecked() &&
            (!ValidateFixedEdit(edCMSGMinL, b.LeftBarMin, pending, -LargestGraphValue, LargestGraphValue,
                                lblCMSGMinL->text(), true) ||
             !ValidateFixedEdit(edCMSGMaxL, b.LeftBarMax, pending, -LargestGraphValue, LargestGraphValue,
                                lblCMSGMaxL->text(), true)))
            return false;
    }
    // With dual off, the right texts, channel and graph range in b are left as they were.
    if (!b.RightPart)
        return true;
    b.Texts[RightTextSlots[0]] = edCMSGText2Lang1->text().toStdString();
    b.Texts[RightTextSlots[1]] = edCMSGText2Lang2->text().toStdString();
    if (!CollectChannel(cbCMSGRChannel, b.ChannelRef2))
        return false;
    // The right range is checked only when its box is checked. The && stops at a bad minimum, so
    // the maximum is not validated then.
    return !cbCMSGBarGraphR->isChecked() ||
           (ValidateFixedEdit(edCMSGMinR, b.RightBarMin, pending, -LargestGraphValue, LargestGraphValue,
                              lblCMSGMinR->text(), true) &&
            ValidateFixedEdit(edCMSGMaxR, b.RightBarMax, pending, -LargestGraphValue, LargestGraphValue,
                              lblCMSGMaxR->text(), true));
}

} // namespace vexa
