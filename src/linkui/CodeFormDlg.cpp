/*
 * Lays out a grid where AddCodeRow places one label and edit per row, numbering the rows by the
 * edits added so far. FinishForm then puts the button row under them, so it must follow the last
 * AddCodeRow. Each show empties every edit and focuses the first.
 */
#include "linkui/CodeFormDlg.h"

#include "desktop/FormHelpers.h"
#include "linkui/CodeEdit.h"
#include "model/MessageBoxTypes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TCodeFormDlg::TCodeFormDlg(QWidget* parent, const QString& caption) : QDialog(parent)
{
    setWindowTitle(caption);
    grid_ = new QGridLayout(this);
    btnOk = new QPushButton("&OK", this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    // Only Cancel is connected here; each subclass connects btnOk to its own handling.
    connect(btnCancel, &QPushButton::clicked, this, &TCodeFormDlg::reject);
}

QLineEdit* TCodeFormDlg::AddCodeRow(QLabel*& label, const QString& labelText, int helpContext)
{
    const int row = int(edits_.size());
    label = new QLabel(labelText, this);
    QLineEdit* edit = MakeCodeEdit(this, helpContext);
    // The buddy lets the label's mnemonic move the focus to its edit.
    label->setBuddy(edit);
    grid_->addWidget(label, row, 0);
    grid_->addWidget(edit, row, 1);
    edits_.push_back(edit);
    return edit;
}

void TCodeFormDlg::FinishForm()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    // The button row takes the row after the last edit and spans both columns.
    grid_->addLayout(buttons, int(edits_.size()), 0, 1, 2);
    SetupForm(this);
}

void TCodeFormDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Clearing on every show means a reused dialog never shows the code typed at its last use.
    for (QLineEdit* edit : edits_)
        edit->clear();
    if (!edits_.empty())
        edits_.front()->setFocus();
}

void TCodeFormDlg::reject()
{
    done(mrCancel);
}

} // namespace vexa
