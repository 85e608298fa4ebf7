/*
 * Runs the code manager on a working copy of the list. The Add and Delete buttons open the small
 * code dialogs, and AddCode and DeleteCode apply what they return, reporting duplicates and
 * unknown codes by message box. ShowCount refreshes the count after each change and disables
 * deletion for an empty list. OK writes the list through SaveAppCodes and closes only if that
 * succeeds. RunAppCodeManager then copies the list back to KnownAppCodes.
 */
#include "linkui/AppCodesDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "linkui/AppCodesAddDlg.h"
#include "linkui/AppCodesDelDlg.h"
#include "model/AppCodeStore.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace vexa {

namespace {

constexpr int ManagerHelpContext = 784;
constexpr int OkIndex = 2;
constexpr int YesIndex = 0;

QPushButton* MakeButton(const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // Every button of the page carries the manager's help context through the HelpContext
    // property.
    button->setProperty("HelpContext", ManagerHelpContext);
    return button;
}

} // namespace

TAppCodesDlg::TAppCodesDlg(std::string folder, std::string passText, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), passText_(std::move(passText))
{
    setWindowTitle("Application code manager");

    VX1 = new TVX(this);
    // The hint text marks its line breaks with '\r', and they are replaced by '\n' for the
    // tooltip.
    VX1->setToolTip(QString(AppCodeManagerHintText).replace('\r', '\n'));
    pages = new QTabWidget(this);
    auto* page = new QWidget;
    lblCount = new QLabel(page);
    btnAdd = MakeButton("&Add...", page);
    btnDelete = MakeButton("&Delete...", page);
    btnDeleteAll = MakeButton("D&elete all", page);
    auto* pageLayout = new QGridLayout(page);
    pageLayout->addWidget(lblCount, 0, 0, 1, 3);
    pageLayout->addWidget(btnAdd, 1, 0);
    pageLayout->addWidget(btnDelete, 1, 1);
    pageLayout->addWidget(btnDeleteAll, 1, 2);
    pages->addTab(page, "Add/delete");

    btnOk = new QPushButton("&OK", this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    connect(btnAdd, &QPushButton::clicked, this, &TAppCodesDlg::btnAddClick);
    connect(btnDelete, &QPushButton::clicked, this, &TAppCodesDlg::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TAppCodesDlg::btnDeleteAllClick);
    connect(btnOk, &QPushButton::clicked, this, &TAppCodesDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TAppCodesDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(VX1, 0, Qt::AlignTop);
    top->addWidget(pages, 1);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The add and delete dialogs are built once and reused for every click. Their showEvent clears
    // the edits at each exec, so an earlier code never reappears.
    AddDlg = new TAppCodesAddDlg(this);
    DelDlg = new TAppCodesDelDlg(this);
    // Shows a count of zero and disables deletion until SetCodes supplies a list.
    ShowCount();
    SetupForm(this);
}

void TAppCodesDlg::SetCodes(const TAppCodeList& codes)
{
    codes_ = codes;
    ShowCount();
}

void TAppCodesDlg::ShowCount()
{
    lblCount->setText(QString("Count: %1").arg(codes_.Count()));
    btnDelete->setEnabled(!codes_.Empty());
    btnDeleteAll->setEnabled(!codes_.Empty());
}

void TAppCodesDlg::AddCode(const std::string& code)
{
    // An empty code is ignored without a message. The add dialog already blocks empty text; this
    // guards direct callers.
    if (code.empty())
        return;
    // When Add returns false the list is unchanged, and the user is told the code already exists.
    if (!codes_.Add(code))
        CurrentUserInteraction().ShowMessageBox(CodeExistsText, mkInformation, mbOK, 0, OkIndex);
    ShowCount();
}

void TAppCodesDlg::DeleteCode(const std::string& code)
{
    // An unknown code ends here without the confirmation question. A known code is removed only on
    // Yes.
    if (!codes_.Contains(code)) {
        CurrentUserInteraction().ShowMessageBox(CodeNotFoundText, mkInformation, mbOK, 0, OkIndex);
        return;
    }
    if (CurrentUserInteraction().ShowMessageBox(DeleteCodeQuestion, mkConfirmation, mbYes | mbNo, 0, YesIndex) ==
        mrYes)
        codes_.Remove(code);
    ShowCount();
}

void TAppCodesDlg::btnAddClick()
{
    if (AddDlg->exec() == mrOk)
        AddCode(AddDlg->Code().toStdString());
}

void TAppCodesDlg::btnDeleteClick()
{
    if (DelDlg->exec() == mrOk)
        DeleteCode(DelDlg->Code().toStdString());
}

void TAppCodesDlg::btnDeleteAllClick()
{
    // The list is cleared only on Yes. The count is refreshed either way.
    if (CurrentUserInteraction().ShowMessageBox(DeleteAllCodesQuestion, mkConfirmation, mbYes | mbNo, 0, YesIndex) ==
        mrYes)
        codes_.Clear();
    ShowCount();
}

void TAppCodesDlg::btnOkClick()
{
    try {
        SaveAppCodes(codes_, folder_, passText_);
    } catch (const Exception& e) {
        // The file is unchanged; the list stays open so nothing typed is lost.
        CurrentUserInteraction().ShowMessageBox(e.Message(), mkError, mbOK, e.HelpContext(), OkIndex);
        return;
    }
    done(mrOk);
}

// Cancel only closes the dialog, so the edited copy is dropped and neither the file nor
// KnownAppCodes changes.
void TAppCodesDlg::reject()
{
    done(mrCancel);
}

int RunAppCodeManager(QWidget* owner, const std::string& folder, const std::string& passText)
{
    // The dialog lives only for this call. SetCodes gives it a copy, so KnownAppCodes changes only
    // when the result is mrOk.
    TAppCodesDlg dialog(folder, passText, owner);
    dialog.SetCodes(KnownAppCodes);
    const int result = dialog.exec();
    if (result == mrOk) {
        KnownAppCodes = dialog.Codes();
        CurrentUserInteraction().ShowMessageBox(CodesAfterRestartText, mkInformation, mbOK, 0, OkIndex);
    }
    return result;
}

} // namespace vexa
