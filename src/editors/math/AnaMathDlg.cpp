/*
 * Specialises the math step dialog for analog operators. ShowStep fills both operand pickers and
 * the operator box from the step. cbOperatorChange enables the operand rows that the selected
 * operator takes, and StoreObject reads those rows back into a_ and b_.
 */
#include "editors/math/AnaMathDlg.h"

#include "desktop/FormHelpers.h"
#include "editors/ChannelPicker.h"
#include "editors/math/MathOperandRules.h"
#include "model/AnaMathObject.h"
#include "model/ApplInfo.h"
#include "model/ObjectList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace vexa {

TAnaMathDlg::TAnaMathDlg(QWidget* owner) : TMathDlgBase(owner, oltAnaMath, "Analog math object - ")
{
    setObjectName(QStringLiteral("AnaMathDlg"));
    FillOperators(AnaMathOperatorNames.data(), AnaMathOperatorNames.size());
    SetupForm(this);
}

TAnaMathDlg::~TAnaMathDlg() = default;

void TAnaMathDlg::ShowStep()
{
    if (const TApplInfo* appl = Application()) {
        const std::vector<TPickerItem> items = AnaMathOperandItems(*appl, position_);
        operand1_.picker->FillItems(items);
        operand2_.picker->FillItems(items);
    }
    // An operator number outside the name list shows as operator 0.
    const int op = Step().Operator < AnaMathOperatorNames.size() ? Step().Operator : 0;
    cbOperator_->setCurrentIndex(op);
    // Called directly, because setting an unchanged index emits no change, so the operand rows are
    // set up before the operands are shown in them.
    cbOperatorChange();
    ShowOperand(operand1_, Step().Operand1);
    ShowOperand(operand2_, Step().Operand2);
}

void TAnaMathDlg::cbOperatorChange()
{
    const int op = SelectedOperator();
    if (IsBinaryAnaMathOperator(op)) {
        operand1_.check->setEnabled(true);
        SetEditEditable(operand1_.edit, true);
        chbOperandClick(operand1_, operand1_.check->isChecked());
    } else {
        OperandOff(operand1_);
    }
    // Operand B is switched off only for operator 0; every other operator takes it.
    if (op == 0) {
        OperandOff(operand2_);
    } else {
        operand2_.check->setEnabled(true);
        SetEditEditable(operand2_.edit, true);
        chbOperandClick(operand2_, operand2_.check->isChecked());
    }
    cbOperator_->setFocus(Qt::OtherFocusReason);
}

bool TAnaMathDlg::StoreObject()
{
    // The operands as they stood before the edit, for NoteChange to compare against.
    const TOperand beforeA = Step().Operand1;
    const TOperand beforeB = Step().Operand2;
    if (!TakeOperator())
        return false;
    // A checked box means an earlier step or channel chosen in the picker; otherwise the operand
    // is a constant typed in the edit.
    if (operand2_.check->isChecked() ? !ReadChosenOperand(operand2_, b_)
                                     : !ReadConstantOperand(operand2_, b_, beforeB, "Operand B"))
        return false;
    NoteChange(beforeB, b_);
    if (IsBinaryAnaMathOperator(op_)) {
        if (operand1_.check->isChecked() ? !ReadChosenOperand(operand1_, a_)
                                         : !ReadConstantOperand(operand1_, a_, beforeA, "Operand A"))
            return false;
        NoteChange(beforeA, a_);
    } else {
        // Unused: its value stays, and that alone is no change.
        a_ = {TOperand::okNone, beforeA.Value};
    }
    return true;
}

} // namespace vexa
