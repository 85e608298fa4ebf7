/*
 * Edits one phone book entry in the settings. Execute records the index and runs the dialog
 * modally. On each showing, showEvent loads that entry's name and number, centres the dialog over
 * its parent and focuses the name field. btnOkClick writes both texts back under the same index.
 * Execute returns true whichever button closed the dialog, so its result says nothing about OK or
 * Cancel.
 */
#include "linkui/PhoneNumberDlg.h"

#include "desktop/FileTextFilter.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "link/PhoneBook.h"
#include "model/MessageBoxTypes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

TPhoneNumberDlg::TPhoneNumberDlg(QSettings& settings, bool vxHints, QWidget* dialDlg)
    : QDialog(dialDlg), settings_(settings)
{
    setObjectName(QStringLiteral("PhoneNumberDlg"));
    setWindowTitle(QStringLiteral("Telephone number"));
    VX1 = new TVX(this);
    VX1->setToolTip(QStringLiteral("Enter name and telephone number."));
    // The hint widget is always created; vxHints only decides whether it is visible.
    VX1->setVisible(vxHints);
    lblName = new QLabel(QStringLiteral("&Name"), this);
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    RestrictToFileText(edName);
    lblName->setBuddy(edName);
    lblNumber = new QLabel(QStringLiteral("&Telephone number"), this);
    edNumber = new QLineEdit(this);
    edNumber->setObjectName(QStringLiteral("edNumber"));
    lblNumber->setBuddy(edNumber);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    connect(btnOk, &QPushButton::clicked, this, &TPhoneNumberDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(VX1, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(lblName, 0, 1);
    grid->addWidget(edName, 1, 1);
    grid->addWidget(lblNumber, 2, 1);
    grid->addWidget(edNumber, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    SetupForm(this);
}

bool TPhoneNumberDlg::Execute(int index)
{
    // index_ must be set before exec, because showEvent reads the entry while exec shows the
    // dialog.
    index_ = index;
    exec();
    return true;
}

void TPhoneNumberDlg::showEvent(QShowEvent* event)
{
    const TPhoneEntry entry = ReadPhoneEntry(settings_, index_);
    edName->setText(entry.Name);
    edNumber->setText(entry.Number);
    // The dialog is centred on the parent's geometry; without a parent, Qt's default placement
    // stays.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(event);
    edName->setFocus();
}

void TPhoneNumberDlg::btnOkClick()
{
    // Both texts are written untrimmed, exactly as typed. Cancel leaves the stored entry as it
    // was.
    WritePhoneEntry(settings_, index_, {edName->text(), edNumber->text()});
    done(mrOk);
}

} // namespace vexa
