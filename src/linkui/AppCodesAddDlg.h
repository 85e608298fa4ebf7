#pragma once
// "Add code": a new application code typed twice. OK is possible only when a
// code has been typed (an empty code is never stored); two different texts keep
// the dialog open.

#include "linkui/CodeFormDlg.h"

namespace vexa {

inline constexpr const char* CodesDoNotMatchText =
    "New application codes does not match. Please retype new application code.";

class TAppCodesAddDlg : public TCodeFormDlg {
    Q_OBJECT
public:
    explicit TAppCodesAddDlg(QWidget* parent = nullptr);

    QString Code() const;

    QLabel* lblNew1 = nullptr;
    QLineEdit* edNew1 = nullptr;
    QLabel* lblNew2 = nullptr;
    QLineEdit* edNew2 = nullptr;

public slots:
    void btnOkClick();
};

} // namespace vexa
