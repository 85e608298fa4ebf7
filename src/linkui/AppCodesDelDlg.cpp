/*
 * Shows a single code row. Its OK closes with mrOk without checking the text, so Code may return
 * an empty string.
 */
#include "linkui/AppCodesDelDlg.h"

#include "model/MessageBoxTypes.h"

#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TAppCodesDelDlg::TAppCodesDelDlg(QWidget* parent) : TCodeFormDlg(parent, "Delete code")
{
    edAppCode = AddCodeRow(lblAppCode, "Application code", 0);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    FinishForm();
}

QString TAppCodesDelDlg::Code() const
{
    return edAppCode->text();
}

} // namespace vexa
