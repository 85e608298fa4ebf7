#include "linkui/AppCodesDelDlg.h"

#include "desktop/FormHelpers.h"
#include "linkui/CodeEdit.h"
#include "model/MessageBoxTypes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TAppCodesDelDlg::TAppCodesDelDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Delete code");
    lblAppCode = new QLabel("Application code", this);
    edAppCode = MakeCodeEdit(this, 0);
    lblAppCode->setBuddy(edAppCode);
    btnOk = new QPushButton("&OK", this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, &TAppCodesDelDlg::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblAppCode, 0, 0);
    grid->addWidget(edAppCode, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
    SetupForm(this);
}

QString TAppCodesDelDlg::Code() const
{
    return edAppCode->text();
}

void TAppCodesDelDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edAppCode->clear();
    edAppCode->setFocus();
}

void TAppCodesDelDlg::reject()
{
    done(mrCancel);
}

} // namespace vexa
