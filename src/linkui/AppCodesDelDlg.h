#pragma once
// "Delete code": the application code to delete from the list.

#include "linkui/CodeFormDlg.h"

namespace vexa {

class TAppCodesDelDlg : public TCodeFormDlg {
    Q_OBJECT
public:
    explicit TAppCodesDelDlg(QWidget* parent = nullptr);

    QString Code() const;

    QLabel* lblAppCode = nullptr;
    QLineEdit* edAppCode = nullptr;
};

} // namespace vexa
