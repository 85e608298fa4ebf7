/*
 * Builds the dialog shared by the math step editors and runs one edit of a step. EditObject binds
 * the step, clears both operand rows, lets the subclass's ShowStep fill them, and runs the dialog
 * modally. Each operand row switches between a constant edit and a channel picker through its
 * "Channel" box. On OK the subclass's StoreObject collects op_, a_ and b_ with TakeOperator,
 * ReadChosenOperand, ReadConstantOperand and NoteChange. btnOkClick then copies them into the step
 * only when changed_ is set. Delete refuses a step that MathStepIsUsed reports as used; otherwise
 * it takes the step out of the chain and keeps the removed object alive for the caller.
 */
#include "editors/math/MathDlgBase.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/VX.h"
#include "editors/ChannelPicker.h"
#include "editors/math/MathChainRules.h"
#include "editors/math/MathOperandRules.h"
#include "editors/objects/ObjectEditorTexts.h"
#include "model/Channel.h"
#include "model/MathObject.h"
#include "model/UserInteraction.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

// btnOk_, btnDelete_, btnCancel_ and vx1_ come from the base class and are only placed here. Only
// OK is connected here, because Delete reaches this class through the btnDeleteClick override.
TMathDlgBase::TMathDlgBase(QWidget* owner, uint8_t listType, const char* caption)
    : TObjectDlgBase(owner), chainType_(listType), caption_(caption)
{
    auto* grid = new QGridLayout;
    lblOperator_ = new QLabel(QStringLiteral("Operator"), this);
    cbOperator_ = new QComboBox(this);
    // The custom policy makes right-clicks emit customContextMenuRequested instead of showing the
    // default menu, so pmOperator_ can be popped up at the click (connected below).
    cbOperator_->setContextMenuPolicy(Qt::CustomContextMenu);
    pmOperator_ = new QMenu(cbOperator_);
    lblOperator_->setBuddy(cbOperator_);
    grid->addWidget(lblOperator_, 0, 0);
    grid->addWidget(cbOperator_, 0, 1);
    operand1_ = MakeValueRow(QStringLiteral("Operand A"), grid, 1);
    operand2_ = MakeValueRow(QStringLiteral("Operand B"), grid, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnDelete_);
    buttons->addWidget(btnCancel_);
    auto* body = new QHBoxLayout;
    body->addWidget(vx1_, 0, Qt::AlignTop);
    body->addLayout(grid, 1);
    auto* form = new QVBoxLayout(this);
    form->addLayout(body);
    form->addLayout(buttons);
    setMinimumWidth(360);

    // activated fires only on user picks, not on setCurrentIndex, which is why pmiOperatorClick
    // calls cbOperatorChange itself after setting the index.
    connect(cbOperator_, &QComboBox::activated, this, [this] { cbOperatorChange(); });
    connect(cbOperator_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmOperator_->popup(cbOperator_->mapToGlobal(at)); });
    // Each row is passed by reference to its member, so the handler acts on the same row the
    // dialog later reads.
    connect(operand1_.check, &QCheckBox::clicked, this, [this](bool checked) { chbOperandClick(operand1_, checked); });
    connect(operand2_.check, &QCheckBox::clicked, this, [this](bool checked) { chbOperandClick(operand2_, checked); });
    connect(btnOk_, &QPushButton::clicked, this, &TMathDlgBase::btnOkClick);
    SetFaceHint(QString::fromStdString(
        JoinHintLines({"1. Select operator.", "2. Select operand(s). Enter a constant value in the editbox or click",
                       "    the \"Channel\" checkbox and select a previous object or a channel."})));
}

TMathDlgBase::~TMathDlgBase() = default;

// The combo gets every name, including empty ones, so a combo index always equals the operator
// number in the table. Empty names get no menu item, so the menu may hold fewer entries than the
// combo.
void TMathDlgBase::FillOperators(const std::string_view* names, size_t count)
{
    cbOperator_->clear();
    pmOperator_->clear();
    for (size_t entry = 0; entry < count; ++entry) {
        const QString text = QString::fromUtf8(names[entry].data(), static_cast<qsizetype>(names[entry].size()));
        cbOperator_->addItem(text);
        if (text.isEmpty())
            continue;
        // A lone "-" would make a separator of the menu item.
        QAction* action = pmOperator_->addAction(text == QStringLiteral("-") ? QStringLiteral("- ") : text);
        // The index is captured by value per action, so each menu item selects its own combo entry
        // even though the menu skips empty names.
        const int index = static_cast<int>(entry);
        connect(action, &QAction::triggered, this, [this, index] { pmiOperatorClick(index); });
    }
}

void TMathDlgBase::pmiOperatorClick(int entry)
{
    cbOperator_->setCurrentIndex(entry);
    cbOperatorChange();
}

// currentIndex is -1 when nothing is selected; max turns that into 0, the "no operator" entry that
// TakeOperator refuses.
int TMathDlgBase::SelectedOperator() const { return std::max(cbOperator_->currentIndex(), 0); }

// Both rows are reset before ShowStep, so entries and text from a previous edit do not remain. The
// return value is changed_, which OK or Delete may have set while exec ran.
bool TMathDlgBase::EditObject(TMathObject& step, TChannel& channel, int index)
{
    BeginEdit(step, chainType_, channel, 0);
    step_ = &step;
    position_ = index;
    setWindowTitle(QString::fromLatin1(caption_) + QString::fromStdString(MathStepLetter(index)));
    PlaceOverOwner();
    cbOperator_->setFocus(Qt::OtherFocusReason);
    for (const TValueRow* row : {&operand1_, &operand2_}) {
        ShowRowChannel(*row, false);
        row->picker->FillItems({});
        row->edit->clear();
    }
    ShowStep();
    // Focus is set again after ShowStep so that the operator combo holds it when the dialog opens,
    // whatever ShowStep focused.
    cbOperator_->setFocus(Qt::OtherFocusReason);
    exec();
    step_ = nullptr;
    return changed_;
}

// Clearing changed_ here makes every store start fresh, so a change found on an earlier, refused
// OK does not carry over. For example, if the step holds operator 3 and 3 is picked again,
// changed_ stays false unless NoteChange later finds an operand difference.
bool TMathDlgBase::TakeOperator()
{
    changed_ = false;
    const int op = SelectedOperator();
    if (op == 0) {
        ShowBox(SelectOperatorText, mkInformation, cbOperator_);
        return false;
    }
    op_ = static_cast<uint8_t>(op);
    if (op_ != Step().Operator)
        changed_ = true;
    return true;
}

// The check box is disabled, so the row cannot be switched to a channel while the operator does
// not use it.
void TMathDlgBase::OperandOff(const TValueRow& row)
{
    ShowRowChannel(row, false);
    row.check->setEnabled(false);
    row.edit->clear();
    SetEditEditable(row.edit, false);
}

// When checked, the picker is shown and the current entry is re-announced through UserChanged.
// When unchecked, the edit becomes editable again, gets the focus, and has its text selected so
// that typing replaces it.
void TMathDlgBase::chbOperandClick(const TValueRow& row, bool checked)
{
    ShowRowChannel(row, checked);
    if (checked) {
        // Entry 0 when nothing is chosen, then off a heading.
        const int index = row.picker->currentIndex();
        row.picker->UserChanged(index < 0 ? 0 : index);
        row.picker->setFocus(Qt::OtherFocusReason);
    } else {
        SetEditEditable(row.edit, true);
        row.edit->setFocus(Qt::OtherFocusReason);
        row.edit->selectAll();
    }
}

void TMathDlgBase::ShowOperand(const TValueRow& row, const TOperand& operand)
{
    switch (operand.Kind) {
    case TOperand::okConstant:
        ShowRowChannel(row, false);
        row.edit->setText(LocaleFixedEditText(operand.Value));
        break;
    case TOperand::okChannel:
    case TOperand::okStepResult:
        ShowRowChannel(row, true);
        // A channel that no longer exists shows no selection.
        row.picker->SelectIndex(EntryOfOperand(row.picker->Items(), operand, position_));
        break;
    // Other kinds leave the row as EditObject reset it: edit shown and empty.
    default:
        break;
    }
}

// On refusal the message box focuses the picker and operand is left untouched, so the caller's
// StoreObject can stop without partial writes.
bool TMathDlgBase::ReadChosenOperand(const TValueRow& row, TOperand& operand)
{
    const std::optional<TOperand> chosen = OperandOfEntry(row.picker->Items(), row.picker->currentIndex(), position_);
    if (!chosen) {
        ShowBox(SelectOperandText, mkInformation, row.picker);
        return false;
    }
    operand = *chosen;
    return true;
}

bool TMathDlgBase::ReadConstantOperand(const TValueRow& row, TOperand& operand, const TOperand& before,
                                       const char* caption)
{
    // The edit's fallback value is the step's previous constant, or 0 when the step held a channel
    // or a step result. The limit is ±MathConstantLimit. On refusal, operand keeps its old
    // contents.
    int32_t value = before.Kind == TOperand::okConstant ? before.Value : 0;
    bool changed = false;
    if (!ReadFixedEdit(row.edit, value, changed, -MathConstantLimit, MathConstantLimit, caption))
        return false;
    operand = {TOperand::okConstant, value};
    return true;
}

// Sets changed_ but never clears it, so a difference in the operator or in either operand is
// enough to mark the step.
void TMathDlgBase::NoteChange(const TOperand& before, const TOperand& after)
{
    if (before.Kind != after.Kind || before.Value != after.Value)
        changed_ = true;
}

void TMathDlgBase::btnOkClick()
{
    // A refused store returns here and keeps the dialog open with op_, a_ and b_ unwritten to the
    // step.
    if (!StoreObject())
        return;
    if (changed_) {
        step_->Operator = op_;
        step_->Operand1 = a_;
        step_->Operand2 = b_;
        MarkApplicationChanged();
    }
    done(mrOk);
}

void TMathDlgBase::btnDeleteClick()
{
    TObjectListEntry& chain = channel_->List(0, chainType_);
    // position is -1 when the step is not found in the chain; the used-check is skipped then.
    const int position = MathStepIndexOf(chain, step_);
    if (position >= 0 && MathStepIsUsed(chain, position)) {
        ShowBox(StepReferencedText, mkInformation);
        return;
    }
    if (CurrentUserInteraction().ShowMessageBox(DeleteObjectQuestion, mkConfirmation, mbYes | mbNo, 0, mbYes) != mrYes)
        return;
    // Kept until the caller takes it: the caller still holds its address.
    KeepRemovedObject(RemoveMathStep(chain, position));
    MarkApplicationChanged();
    // changed_ is set so that EditObject returns true. Closing with mrCancel lets the caller tell
    // a deletion from an OK through result().
    changed_ = true;
    done(mrCancel);
}

} // namespace vexa
