#pragma once
// What the analog and the digital math editor share: one step of a channel's
// math chain (state 0, list 7 or 8) edited in place, lettered by its position;
// an operator in a combo and its popup; operands A and B, each a constant in
// an edit or, with "Channel" checked, an earlier step or a channel; OK writes
// the step only when something changed; Delete refuses a step that a later
// step uses, else takes it out of the chain and renumbers the references.

#include "editors/objects/ObjectDlgBase.h"
#include "model/Operand.h"

#include <string_view>

class QComboBox;
class QMenu;

namespace vexa {

class TMathObject;

class TMathDlgBase : public TObjectDlgBase {
    Q_OBJECT

public:
    // listType: the chain's list type (7 analog, 8 digital); caption: the
    // window caption before the step letter.
    TMathDlgBase(QWidget* owner, uint8_t listType, const char* caption);
    ~TMathDlgBase() override;

    // Edits step index of the channel's chain modally: true when the step
    // changed or was deleted. The modal result (result()) stays readable.
    bool EditObject(TMathObject& step, TChannel& channel, int index);

    QLabel* lblOperator() const { return lblOperator_; }
    QComboBox* cbOperator() const { return cbOperator_; }
    QMenu* pmOperator() const { return pmOperator_; }
    QCheckBox* chbOperand1() const { return operand1_.check; }
    QLineEdit* edOperand1() const { return operand1_.edit; }
    TChannelPicker* cbOperand1() const { return operand1_.picker; }
    QCheckBox* chbOperand2() const { return operand2_.check; }
    QLineEdit* edOperand2() const { return operand2_.edit; }
    TChannelPicker* cbOperand2() const { return operand2_.picker; }

protected:
    // Fills the operator combo with the table (entry 0 empty) and the popup
    // with one item per operator ("- " for "-").
    void FillOperators(const std::string_view* names, size_t count);
    // The lists, the operator and the operands as the step holds them.
    virtual void ShowStep() = 0;
    // The operator's operands are enabled, shown or switched off.
    virtual void cbOperatorChange() = 0;
    // Collects operator and operands into op_, a_ and b_; sets changed_.
    virtual bool StoreObject() = 0;

    int SelectedOperator() const;
    // Starts a store: changed_ cleared, the chosen operator into op_ (none is
    // refused with "Please select operator."); false when refused.
    bool TakeOperator();
    // The operand is not used: box disabled, edit read-only, shown and empty.
    void OperandOff(const TValueRow& row);
    // The "Channel" box's click.
    void chbOperandClick(const TValueRow& row, bool checked);
    // A constant, an earlier step or a channel shown in its row.
    void ShowOperand(const TValueRow& row, const TOperand& operand);
    // The operand of a row with "Channel" checked: the step or channel of the
    // selected entry; nothing selected is refused with "Please select an operand.".
    bool ReadChosenOperand(const TValueRow& row, TOperand& operand);
    // The constant of a row with "Channel" unchecked, within +-32000.00.
    bool ReadConstantOperand(const TValueRow& row, TOperand& operand, const TOperand& before, const char* caption);
    void NoteChange(const TOperand& before, const TOperand& after);

    TMathObject& Step() const { return *step_; }

    int position_ = 0;
    // What the store collected.
    uint8_t op_ = 0;
    TOperand a_;
    TOperand b_;

    QLabel* lblOperator_ = nullptr;
    QComboBox* cbOperator_ = nullptr;
    QMenu* pmOperator_ = nullptr;
    TValueRow operand1_;
    TValueRow operand2_;

private:
    void pmiOperatorClick(int entry);
    void btnOkClick();
    void btnDeleteClick() override;

    uint8_t chainType_;
    const char* caption_;
    TMathObject* step_ = nullptr;
};

} // namespace vexa
