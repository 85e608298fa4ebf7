#pragma once
// TDigMathDlg: edits one step of a math-digital channel's chain: "not" over
// operand B; "and", "or", "xor" over earlier steps and digital channels; "=",
// "<>" over constants, earlier steps and any channel; "<", ">" over constants
// and the channels that are not digital. The operand lists follow the operator
// and keep the earlier choice while it is still offered.

#include "editors/math/MathDlgBase.h"

namespace vexa {

class TDigMathDlg : public TMathDlgBase {
    Q_OBJECT

public:
    explicit TDigMathDlg(QWidget* owner);
    ~TDigMathDlg() override;

private:
    void ShowStep() override;
    void cbOperatorChange() override;
    bool StoreObject() override;
    bool StoreOperand(const TValueRow& row, TOperand& operand, const TOperand& before, const char* caption);
};

} // namespace vexa
