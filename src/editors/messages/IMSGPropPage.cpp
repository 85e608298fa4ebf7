/*
 * Runs the interactive message's Properties page. The constructor builds the six display rows, the
 * six function-key edits, the layout group, the bold box and the channel picker. Load remembers
 * the edit buffer and shows the names, row 1 of each language and the key texts. It then hands
 * rows 2 and 3 and the picker to rgIMSGLayoutClick, which asks MessageLayoutLook what they should
 * show. Collect writes back the layout, the bold flag and the texts, and it can refuse the
 * picker's choice.
 */
#include "editors/messages/IMSGPropPage.h"

#include "desktop/FormHelpers.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/EditorMessages.h"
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

// Converts a buffer string for the edits; every text shown on this page goes through it.
QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Changes only the weight and keeps each edit's other font settings.
void SetEditsBold(std::initializer_list<QLineEdit*> edits, bool bold)
{
    for (QLineEdit* edit : edits) {
        QFont font = edit->font();
        font.setBold(bold);
        edit->setFont(font);
    }
}

TIMSGPropPage::TIMSGPropPage(QWidget* parent) : TKindPage("IMSGProp", "IMSG", true, parent)
{
    // Each pair holds the address of a member pointer and its object name, so one loop creates all
    // twelve edits. RowEdits and FKeyEdits read these members, so they are only usable after this
    // loop.
    for (auto [edit, name] : {std::pair{&edIMSGText10, "edIMSGText10"}, std::pair{&edIMSGText11, "edIMSGText11"},
                              std::pair{&edIMSGText12, "edIMSGText12"}, std::pair{&edIMSGText20, "edIMSGText20"},
                              std::pair{&edIMSGText21, "edIMSGText21"}, std::pair{&edIMSGText22, "edIMSGText22"},
                              std::pair{&edIMSG1F1, "edIMSG1F1"}, std::pair{&edIMSG1F2, "edIMSG1F2"},
                              std::pair{&edIMSG1F3, "edIMSG1F3"}, std::pair{&edIMSG2F1, "edIMSG2F1"},
                              std::pair{&edIMSG2F2, "edIMSG2F2"}, std::pair{&edIMSG2F3, "edIMSG2F3"}})
        *edit = Edit(name);
    // Row edits and key edits get different slot limits, RowTextSlot and KeyTextSlot.
    for (QLineEdit* edit : RowEdits())
        LimitToSlot(edit, channel_layouts::RowTextSlot);
    for (QLineEdit* edit : FKeyEdits())
        LimitToSlot(edit, channel_layouts::KeyTextSlot);
    rgIMSGLayout = new QGroupBox(QStringLiteral("Layout"), this);
    rgIMSGLayout->setObjectName(QStringLiteral("rgIMSGLayout"));
    rbIMSGTextOnly = Radio("rbIMSGTextOnly", QStringLiteral("Text &only"), rgIMSGLayout);
    rbIMSGTextAndChannel = Radio("rbIMSGTextAndChannel", QStringLiteral("Text and c&hannel"), rgIMSGLayout);
    auto* layoutBox = new QVBoxLayout(rgIMSGLayout);
    layoutBox->addWidget(rbIMSGTextOnly);
    layoutBox->addWidget(rbIMSGTextAndChannel);
    cbIMSGBold = Check("cbIMSGBold", QStringLiteral("&Bold text"));
    cbIMSGChannel = Picker("cbIMSGChannel");
    lblIMSGChannel = Label("lblIMSGChannel", QStringLiteral("Channel"), cbIMSGChannel);

    int row = 0;
    // Puts a caption above its edits, each on its own row across four columns; the caption is tied
    // to the first edit in the list.
    const auto rows = [&](const QString& caption, std::initializer_list<QLineEdit*> edits) {
        grid_->addWidget(Label(QByteArray(), caption, *edits.begin()), row++, 0, 1, 4);
        for (QLineEdit* edit : edits)
            grid_->addWidget(edit, row++, 0, 1, 4);
    };
    rows(QStringLiteral("Display text, language 1"), {edIMSGText10, edIMSGText11, edIMSGText12});
    rows(QStringLiteral("Display text, language 2"), {edIMSGText20, edIMSGText21, edIMSGText22});
    // The layout group spans two rows, so the bold box and the channel picker stand beside it in
    // columns 2 and 3.
    grid_->addWidget(rgIMSGLayout, row, 0, 2, 2);
    grid_->addWidget(cbIMSGBold, row, 2, 1, 2);
    ++row;
    grid_->addWidget(lblIMSGChannel, row, 2);
    grid_->addWidget(cbIMSGChannel, row, 3);
    ++row;
    grid_->addWidget(Label("lblIMSGF1", QStringLiteral("F1")), row, 1);
    grid_->addWidget(Label("lblIMSGF2", QStringLiteral("F2")), row, 2);
    grid_->addWidget(Label("lblIMSGF3", QStringLiteral("F3")), row, 3);
    ++row;
    grid_->addWidget(Label("lblIMSGKeys1", QStringLiteral("Language 1")), row, 0);
    grid_->addWidget(edIMSG1F1, row, 1);
    grid_->addWidget(edIMSG1F2, row, 2);
    grid_->addWidget(edIMSG1F3, row, 3);
    ++row;
    grid_->addWidget(Label("lblIMSGKeys2", QStringLiteral("Language 2")), row, 0);
    grid_->addWidget(edIMSG2F1, row, 1);
    grid_->addWidget(edIMSG2F2, row, 2);
    grid_->addWidget(edIMSG2F3, row, 3);
    ++row;
    grid_->setRowStretch(row, 1);
    // Columns 1 to 3 share the spare width equally, so the F1 to F3 edits stay the same size.
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(2, 1);
    grid_->setColumnStretch(3, 1);

    connect(rbIMSGTextOnly, &QRadioButton::clicked, this, &TIMSGPropPage::rgIMSGLayoutClick);
    connect(rbIMSGTextAndChannel, &QRadioButton::clicked, this, &TIMSGPropPage::rgIMSGLayoutClick);
    connect(cbIMSGBold, &QCheckBox::clicked, this, &TIMSGPropPage::cbIMSGBoldClick);
}

void TIMSGPropPage::Load(TChannel& buffer, const TApplInfo* appl)
{
    // Must be set before rgIMSGLayoutClick below, which returns early while it is null.
    buffer_ = &buffer;
    LoadNames(buffer);
    (buffer.TextOnly ? rbIMSGTextOnly : rbIMSGTextAndChannel)->setChecked(true);
    cbIMSGBold->setChecked(buffer.BoldText);
    // Without application info the picker keeps whatever list it already had.
    if (appl)
        cbIMSGChannel->Fill(*appl, AllKinds);
    // Only row 1 of each language is shown here; rows 2 and 3 depend on the layout and are filled
    // by rgIMSGLayoutClick.
    ShowSlotText(edIMSGText10, Text(buffer.Texts[FirstRowSlots[0]]));
    ShowSlotText(edIMSGText20, Text(buffer.Texts[FirstRowSlots[1]]));
    const std::array<QLineEdit*, 6> keys = FKeyEdits();
    for (size_t i = 0; i < keys.size(); ++i)
        ShowSlotText(keys[i], Text(buffer.Texts[static_cast<size_t>(FKeySlots[i])]));
    rgIMSGLayoutClick();
}

void TIMSGPropPage::rgIMSGLayoutClick()
{
    emit Changed();
    if (!buffer_)
        return;
    // With "Text only" the four lower rows become editable and show the buffer's texts. Otherwise
    // they become read-only and empty, and the picker opens on ChannelRef1.
    const TMessageLayoutLook look = MessageLayoutLook(*buffer_, rbIMSGTextOnly->isChecked());
    const std::array<QLineEdit*, 4> lower = {edIMSGText11, edIMSGText12, edIMSGText21, edIMSGText22};
    for (size_t i = 0; i < lower.size(); ++i) {
        SetEditEditable(lower[i], look.LowerRows[i].Editable);
        // The texts come from the buffer, not from the edits, so after each switch rows 2 and 3
        // show the buffer's texts rather than what was typed before.
        ShowSlotText(lower[i], Text(look.LowerRows[i].Text));
    }
    SetPickerOpen(cbIMSGChannel, look.Channel.Open);
    cbIMSGChannel->SelectChannel(look.Channel.Channel);
    // A selection on index 0, the kind heading, moves to index 1; any other index stays as it is.
    if (look.Channel.Open && cbIMSGChannel->currentIndex() >= 0)
        cbIMSGChannel->SelectIndex(MessagePickerIndex(cbIMSGChannel->currentIndex()));
    // Applies bold again to all six rows after their texts have been reset.
    cbIMSGBoldClick();
}

void TIMSGPropPage::cbIMSGBoldClick()
{
    emit Changed();
    SetEditsBold({edIMSGText10, edIMSGText11, edIMSGText12, edIMSGText20, edIMSGText21, edIMSGText22},
                 cbIMSGBold->isChecked());
}

bool TIMSGPropPage::Collect(TChannel& b)
{
    CollectNames(b);
    // Names, layout, bold and row 1 are written before any check, so they stay in b even when
    // Collect returns false.
    b.TextOnly = rbIMSGTextOnly->isChecked();
    b.BoldText = cbIMSGBold->isChecked();
    b.Texts[FirstRowSlots[0]] = edIMSGText10->text().toStdString();
    b.Texts[FirstRowSlots[1]] = edIMSGText20->text().toStdString();
    // Rows 2 and 3 are stored only with "Text only", where ChannelRef1 is left as it was. With a
    // channel, rows 2 and 3 keep the buffer's earlier texts.
    if (b.TextOnly) {
        const std::array<QLineEdit*, 4> lower = {edIMSGText11, edIMSGText12, edIMSGText21, edIMSGText22};
        for (size_t i = 0; i < lower.size(); ++i)
            b.Texts[static_cast<size_t>(LowerRowSlots[i])] = lower[i]->text().toStdString();
    } else if (cbIMSGChannel->currentIndex() < 0) {
        // No item chosen (index -1) clears the channel.
        b.ChannelRef1 = NoChannelId;
    } else if (!cbIMSGChannel->ChannelSelected()) {
        // A chosen item that is not a channel, such as a kind heading, is refused with an error
        // shown on the picker.
        ShowEditorError(QString::fromLatin1(ChannelDoesNotExistText), cbIMSGChannel);
        return false;
    } else {
        b.ChannelRef1 = cbIMSGChannel->SelectedChannel();
    }
    // The key texts are stored on every path that succeeds, whatever the layout.
    const std::array<QLineEdit*, 6> keys = FKeyEdits();
    for (size_t i = 0; i < keys.size(); ++i)
        b.Texts[static_cast<size_t>(FKeySlots[i])] = keys[i]->text().toStdString();
    return true;
}

} // namespace vexa
