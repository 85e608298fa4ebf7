#pragma once
// TAnaMathDlg: edits one step of a math-analog channel's chain: one of the 14
// operators over operand B alone (sin, cos, abs, sqrt, asin, acos, tan, atan)
// or over operands A and B (+, -, *, /, MaxOf, MinOf); each operand a
// constant, an earlier step or any channel.

#include "editors/math/MathDlgBase.h"

namespace vexa {

class TAnaMathDlg : public TMathDlgBase {
    Q_OBJECT

public:
    explicit TAnaMathDlg(QWidget* owner);
    ~TAnaMathDlg() override;

private:
    void ShowStep() override;
    void cbOperatorChange() override;
    bool StoreObject() override;
};

} // namespace vexa
