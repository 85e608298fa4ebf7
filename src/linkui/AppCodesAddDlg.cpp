#include "linkui/AppCodesAddDlg.h"

#include "desktop/FormHelpers.h"
#include "linkui/CodeEdit.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TAppCodesAddDlg::TAppCodesAddDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Add code");
    lblNew1 = new QLabel("New code", this);
    edNew1 = MakeCodeEdit(this, 791);
    lblNew2 = new QLabel("Retype code", this);
    edNew2 = MakeCodeEdit(this, 792);
    lblNew1->setBuddy(edNew1);
    lblNew2->setBuddy(edNew2);
    btnOk = new QPushButton("&OK", this);
    btnOk->setDefault(true);
    btnOk->setEnabled(false);
    btnCancel = new QPushButton("&Cancel", this);
    connect(btnOk, &QPushButton::clicked, this, &TAppCodesAddDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TAppCodesAddDlg::reject);
    connect(edNew1, &QLineEdit::textChanged, this, [this](const QString& text) { btnOk->setEnabled(!text.isEmpty()); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblNew1, 0, 0);
    grid->addWidget(edNew1, 0, 1);
    grid->addWidget(lblNew2, 1, 0);
    grid->addWidget(edNew2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    SetupForm(this);
}

QString TAppCodesAddDlg::Code() const
{
    return edNew1->text();
}

void TAppCodesAddDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edNew1->clear();
    edNew2->clear();
    edNew1->setFocus();
}

void TAppCodesAddDlg::btnOkClick()
{
    if (edNew1->text().isEmpty())
        return;
    if (edNew1->text() != edNew2->text()) {
        CurrentUserInteraction().ShowMessageBox(CodesDoNotMatchText, mkError, mbOK, 0, 2);
        edNew2->setFocus();
        edNew2->selectAll();
        return;
    }
    done(mrOk);
}

void TAppCodesAddDlg::reject()
{
    done(mrCancel);
}

} // namespace vexa
