/*
 * Switches one setting between a typed constant and a chosen parameter channel. The edit and the
 * picker share one grid cell, and ShowChecked keeps exactly one of them visible, in step with the
 * check box. Load fills the picker before it decides which control to show, because an empty
 * picker forces a constant. Collect reads whichever control is showing back into the record.
 */
#include "editors/ValueOrChannelSwitch.h"

#include "desktop/ValidatedEdits.h"
#include "editors/ChannelPicker.h"
#include "editors/EditorKindSets.h"
#include "editors/EditorMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QStyle>

namespace vexa {

namespace {

constexpr int MinimumPickerCharacters = 10;

} // namespace

TValueOrChannelSwitch::TValueOrChannelSwitch(QWidget* parent) : QWidget(parent)
{
    checkBox_ = new QCheckBox(QStringLiteral("Channel"), this);
    edit_ = new QLineEdit(this);
    picker_ = new TChannelPicker(this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The edit lies over the picker: one of the two shows.
    layout->addWidget(edit_, 0, 0);
    layout->addWidget(picker_, 0, 0);
    layout->addWidget(checkBox_, 0, 1);
    layout->setColumnStretch(0, 1);
    // The picker does not claim the width of its longest channel name, and the
    // edit keeps room for the widest value: two switches side by side stay readable.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker_->setMinimumContentsLength(MinimumPickerCharacters);
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("-320000")) +
                           2 * edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_) +
                           edit_->textMargins().left() + edit_->textMargins().right() + 8);
    connect(checkBox_, &QCheckBox::clicked, this, &TValueOrChannelSwitch::SwitchClick);
    connect(picker_, &TChannelPicker::OnChange, this, &TValueOrChannelSwitch::OnChange);
    // textEdited fires only when the user types, not on setText, so Load and SwitchClick can fill
    // the edit without raising OnChange through this connection.
    connect(edit_, &QLineEdit::textEdited, this, &TValueOrChannelSwitch::OnChange);
    ShowChecked(false);
}

void TValueOrChannelSwitch::ShowChecked(bool checked)
{
    checkBox_->setChecked(checked);
    edit_->setVisible(!checked);
    picker_->setVisible(checked);
    picker_->setFocusPolicy(checked ? Qt::StrongFocus : Qt::NoFocus);
}

void TValueOrChannelSwitch::Load(const TApplInfo& appl, TValueRec& record)
{
    picker_->Fill(appl, ParameterKinds);
    // With no parameter channel to pick, the box is disabled so the user cannot switch to an empty
    // picker. A stored channel reference has nothing to show, so it becomes the constant 0.
    if (picker_->count() == 0) {
        checkBox_->setEnabled(false);
        if (record.Kind == TValueRec::vkChannel) {
            record = {TValueRec::vkConstant, 0};
            emit OnChange();
        }
    } else {
        checkBox_->setEnabled(true);
    }
    const bool checked = record.Kind == TValueRec::vkChannel;
    ShowChecked(checked);
    if (checked)
        picker_->SelectChannel(record.Value);
    else
        edit_->setText(QString::number(record.Value));
}

void TValueOrChannelSwitch::SwitchClick(bool checked)
{
    emit OnChange();
    ShowChecked(checked);
    if (checked) {
        // If the picker has no selection, for example after Load showed a constant, it takes the
        // item at FirstChannelIndex instead of staying blank.
        if (picker_->currentIndex() < 0)
            picker_->SelectIndex(FirstChannelIndex(picker_->Items()));
        picker_->setFocus(Qt::OtherFocusReason);
    } else {
        // Unchecking does not bring back the earlier constant: the edit restarts at 0, selected so
        // that typing replaces it.
        edit_->setText(QStringLiteral("0"));
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->selectAll();
    }
}

bool TValueOrChannelSwitch::Collect(TValueRec& record, bool& changed, int16_t min, int16_t max,
                                    const QString& caption)
{
    if (checkBox_->isChecked()) {
        const TChannelId id = picker_->SelectedChannel();
        // With the box checked but nothing selected, the error is shown at the picker and the
        // record stays untouched.
        if (id == NoChannelId) {
            ShowEditorError(QString::fromLatin1(ChannelDoesNotExistText), picker_);
            return false;
        }
        record = {TValueRec::vkChannel, id};
        return true;
    }
    // The validator starts from the record's own constant, or from 0 when the record held a
    // channel.
    int16_t value = static_cast<int16_t>(record.Kind == TValueRec::vkConstant ? record.Value : 0);
    if (!ValidateSmallIntEdit(edit_, value, changed, min, max, caption))
        return false;
    record = {TValueRec::vkConstant, value};
    return true;
}

} // namespace vexa
