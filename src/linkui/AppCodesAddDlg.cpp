/*
 * Adds two rows to the code form. OK stays disabled until the first edit holds text, and on OK
 * both edits must match before the dialog closes with mrOk.
 */
#include "linkui/AppCodesAddDlg.h"

#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TAppCodesAddDlg::TAppCodesAddDlg(QWidget* parent) : TCodeFormDlg(parent, "Add code")
{
    edNew1 = AddCodeRow(lblNew1, "New code", 791);
    edNew2 = AddCodeRow(lblNew2, "Retype code", 792);
    btnOk->setEnabled(false);
    connect(btnOk, &QPushButton::clicked, this, &TAppCodesAddDlg::btnOkClick);
    // Only the first edit drives OK, so OK is enabled even while the retype row is empty;
    // btnOkClick then catches the mismatch.
    connect(edNew1, &QLineEdit::textChanged, this, [this](const QString& text) { btnOk->setEnabled(!text.isEmpty()); });
    FinishForm();
}

QString TAppCodesAddDlg::Code() const
{
    return edNew1->text();
}

void TAppCodesAddDlg::btnOkClick()
{
    if (edNew1->text().isEmpty())
        return;
    // On a mismatch the dialog stays open, and the retype edit is focused and selected for typing
    // again.
    if (edNew1->text() != edNew2->text()) {
        CurrentUserInteraction().ShowMessageBox(CodesDoNotMatchText, mkError, mbOK, 0, 2);
        edNew2->setFocus();
        edNew2->selectAll();
        return;
    }
    done(mrOk);
}

} // namespace vexa
