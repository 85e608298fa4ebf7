#pragma once
// TDigObjectDlg: edits one digital object of a channel's activating, blocking
// or locking list on the channel editor's edit buffer. Comparison: an input
// ("True" or a channel), an operator and an operand (constant, fixed state,
// channel or the error flag). Interval: an analog input inside or outside a
// low and a high limit (each a constant or a channel). The edit works on a
// copy; OK writes it into the object when it differs.

#include "editors/objects/ObjectDlgBase.h"
#include "model/DigObject.h"

class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;

namespace vexa {

class TDigObjectDlg : public TObjectDlgBase {
    Q_OBJECT

public:
    explicit TDigObjectDlg(QWidget* owner);
    ~TDigObjectDlg() override;

    // Edits the object of the channel's list (state, list type) modally; true
    // when the object changed or was deleted. The modal result (result())
    // stays readable: OK keeps a new object, anything else drops it.
    bool EditObject(TDigObject& object, uint8_t listType, TChannel& channel, int state);

    // The working copy during an edit (null outside one).
    const TDigObject* WorkingCopy() const { return copy_.get(); }

    QRadioButton* rbComparison() const { return rbComparison_; }
    QRadioButton* rbInterval() const { return rbInterval_; }
    TChannelPicker* cbOperandA() const { return cbOperandA_; }
    QComboBox* cbOperator() const { return cbOperator_; }
    QMenu* pmOperator() const { return pmOperator_; }
    QCheckBox* chbOperandB() const { return operandB_.check; }
    TChannelPicker* cbOperandB() const { return operandB_.picker; }
    QLineEdit* edOperandB() const { return operandB_.edit; }
    QCheckBox* chbLow() const { return low_.check; }
    TChannelPicker* cbLow() const { return low_.picker; }
    QLineEdit* edLow() const { return low_.edit; }
    TChannelPicker* cbInterval() const { return cbInterval_; }
    QCheckBox* chbHigh() const { return high_.check; }
    TChannelPicker* cbHigh() const { return high_.picker; }
    QLineEdit* edHigh() const { return high_.edit; }
    QLabel* lblOp1() const { return lblOp1_; }
    QLabel* lblOp2() const { return lblOp2_; }
    QRadioButton* rbInside() const { return rbInside_; }
    QRadioButton* rbOutside() const { return rbOutside_; }

private:
    void CreateForm();
    void FormShow();
    void rbComparisonClick();
    void ShowComparison();
    void ShowInterval();
    void EnableInterval(bool enabled);
    void cbOperandAChange();
    void FillOperandList(const TChannel& input);
    void ShowOperand(const TChannel& input);
    void cbOperatorChange(int index);
    void pmiOperatorClick(int index);
    void chbOperandBClick(bool checked);
    void cbIntervalChange();
    void rbInsideClick();
    void ShowLimit(const TValueRow& row, const TOperand& limit, int32_t defaultValue);
    void btnOkClick();
    bool StoreObject();
    // A limit read from its row into the operand; false when refused.
    bool StoreLimit(const TValueRow& row, TOperand& limit, const char* caption, const TChannel* input);
    void WarnWrongUnit(TChannelId valueChannel, const TChannel* input);
    TChannel* InputChannel() const;

    std::unique_ptr<TDigObject> copy_;

    QRadioButton* rbComparison_ = nullptr;
    QRadioButton* rbInterval_ = nullptr;
    QLabel* lblOperandA_ = nullptr;
    TChannelPicker* cbOperandA_ = nullptr;
    QComboBox* cbOperator_ = nullptr;
    QMenu* pmOperator_ = nullptr;
    TValueRow operandB_;
    TValueRow low_;
    QLabel* lblInterval_ = nullptr;
    TChannelPicker* cbInterval_ = nullptr;
    TValueRow high_;
    QLabel* lblOp1_ = nullptr;
    QLabel* lblOp2_ = nullptr;
    QGroupBox* gbInterval_ = nullptr;
    QRadioButton* rbInside_ = nullptr;
    QRadioButton* rbOutside_ = nullptr;
};

} // namespace vexa
