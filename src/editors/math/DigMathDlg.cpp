/*
 * Specialises the math step dialog for digital operators, whose operand lists depend on the
 * operator. cbOperatorChange sets which operand rows and kinds are offered, refills both pickers
 * from DigMathOperandItems and reselects the earlier choice. StoreObject reads operand A only when
 * the operator offers it.
 */
#include "editors/math/DigMathDlg.h"

#include "desktop/FormHelpers.h"
#include "editors/ChannelPicker.h"
#include "editors/math/MathOperandRules.h"
#include "model/ApplInfo.h"
#include "model/DigMathObject.h"
#include "model/ObjectList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace vexa {

namespace {

std::optional<TPickerItem> SelectedItem(const TChannelPicker* picker)
{
    // The item behind the picker's current index; nullopt when nothing is selected or the index
    // lies past the items.
    const int index = picker->currentIndex();
    if (index < 0 || index >= static_cast<int>(picker->Items().size()))
        return std::nullopt;
    return picker->Items()[static_cast<size_t>(index)];
}

} // namespace

TDigMathDlg::TDigMathDlg(QWidget* owner) : TMathDlgBase(owner, oltDigMath, "Digital math object - ")
{
    setObjectName(QStringLiteral("DigMathDlg"));
    FillOperators(DigMathOperatorNames.data(), DigMathOperatorNames.size());
    SetupForm(this);
}

TDigMathDlg::~TDigMathDlg() = default;

void TDigMathDlg::ShowStep()
{
    // An operator number outside the name list shows as operator 0.
    const int op = Step().Operator < DigMathOperatorNames.size() ? Step().Operator : 0;
    cbOperator_->setCurrentIndex(op);
    cbOperatorChange();
    ShowOperand(operand1_, Step().Operand1);
    ShowOperand(operand2_, Step().Operand2);
}

void TDigMathDlg::cbOperatorChange()
{
    const int op = SelectedOperator();
    // Operator 0 takes no operand, so both rows are switched off and the lists are not refilled.
    if (op == 0) {
        OperandOff(operand1_);
        OperandOff(operand2_);
        cbOperator_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The current choices are taken before the lists are refilled, so they can be found again in
    // the new lists.
    const std::optional<TPickerItem> chosen1 = SelectedItem(operand1_.picker);
    const std::optional<TPickerItem> chosen2 = SelectedItem(operand2_.picker);
    const TDigMathOperands offered = DigMathOperandsOf(op);
    if (offered.Constants) {
        operand1_.check->setEnabled(true);
        SetEditEditable(operand1_.edit, true);
        chbOperandClick(operand1_, operand1_.check->isChecked());
        operand2_.check->setEnabled(true);
        SetEditEditable(operand2_.edit, true);
    } else {
        if (offered.OperandA) {
            operand1_.check->setEnabled(false);
            // Without constants, operand A is always a step or a channel, so its box is forced on
            // and locked.
            chbOperandClick(operand1_, true);
        } else {
            OperandOff(operand1_);
        }
        // Never constants: the steps and channels only.
        operand2_.check->setEnabled(false);
        operand2_.check->setChecked(true);
    }
    chbOperandClick(operand2_, operand2_.check->isChecked());

    TMathOperandList list;
    if (const TApplInfo* appl = Application())
        list = DigMathOperandItems(*appl, position_, op);
    for (auto [row, chosen] : {std::pair{&operand1_, &chosen1}, std::pair{&operand2_, &chosen2}}) {
        row->picker->FillItems(list.Items, list.MenuTexts);
        // An earlier choice missing from the new list gives -1, and the first entry is selected
        // instead; for example, an analog channel chosen under "=" is not in the list for "and".
        const int entry = *chosen ? EntryOfItem(list.Items, **chosen) : -1;
        row->picker->SelectIndex(entry >= 0 ? entry : 0);
        // The new selection goes through UserChanged; with an empty list the index stays below 0
        // and the call is skipped.
        if (row->picker->currentIndex() >= 0)
            row->picker->UserChanged(row->picker->currentIndex());
    }
    cbOperator_->setFocus(Qt::OtherFocusReason);
}

bool TDigMathDlg::StoreOperand(const TValueRow& row, TOperand& operand, const TOperand& before, const char* caption)
{
    if (row.check->isChecked())
        return ReadChosenOperand(row, operand);
    return ReadConstantOperand(row, operand, before, caption);
}

bool TDigMathDlg::StoreObject()
{
    const TOperand beforeA = Step().Operand1;
    const TOperand beforeB = Step().Operand2;
    if (!TakeOperator())
        return false;
    const TDigMathOperands offered = DigMathOperandsOf(op_);
    if (offered.OperandA) {
        if (!StoreOperand(operand1_, a_, beforeA, "Operand A"))
            return false;
    } else {
        // An operand that the operator does not take keeps its old value, with kind okNone.
        a_ = {TOperand::okNone, beforeA.Value};
    }
    NoteChange(beforeA, a_);
    if (!StoreOperand(operand2_, b_, beforeB, "Operand B"))
        return false;
    NoteChange(beforeB, b_);
    return true;
}

} // namespace vexa
