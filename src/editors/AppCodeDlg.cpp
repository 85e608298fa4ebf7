/*
 * Dialog that takes the old code and the new code twice in password edits and hands the three
 * texts to ChangeApplicationCode on OK. Each time the program shows it, FormShow clears the edits
 * and, from whether the application has a code, sets the old-code edit's read-only state, the
 * face's hint and the first focus. A rejected change keeps the dialog open with the faulty edit
 * focused and selected; only a successful change accepts it.
 */
#include "editors/AppCodeDlg.h"

#include "desktop/FaceDialogFrame.h"
#include "desktop/FormHelpers.h"
#include "desktop/MessageDlg.h"
#include "desktop/VX.h"
#include "editors/AppCodeChange.h"
#include "model/AppCodeList.h"
#include "model/ApplInfo.h"
#include "model/MessageBoxTypes.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace vexa {

namespace {

constexpr const char* ProtectedHint = "Please enter current application code. Enter new application\n"
                                      "code twice. Do not enter a new application code if you want to\n"
                                      "remove the application code.";
constexpr const char* UnprotectedHint = "This application is not protected by an application code.\n"
                                        "Enter new application code twice.";

QLineEdit* CodeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Each code edit is limited to MaxAppCodeLength characters and hides what is typed.
    edit->setMaxLength(static_cast<int>(MaxAppCodeLength));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void FocusAndSelect(QLineEdit* edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

TAppCodeDlg::TAppCodeDlg(TApplInfo& appl, TAppCodeTable& table, bool hintsShown, QWidget* parent)
    : QDialog(parent), appl_(appl), table_(table), hintsShown_(hintsShown)
{
    setObjectName(QStringLiteral("AppCodeDlg"));
    setWindowTitle(QStringLiteral("Application code"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    edOld = CodeEdit(this, "edOld");
    edNew1 = CodeEdit(this, "edNew1");
    edNew2 = CodeEdit(this, "edNew2");

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Old code"), edOld);
    fields->addRow(QStringLiteral("New code"), edNew1);
    fields->addRow(QStringLiteral("Retype code"), edNew2);
    const TDialogButtons frame = LayOutFaceDialog(this, VX, fields, QStringLiteral("&OK"), QStringLiteral("&Cancel"));
    btnOk = frame.ok;
    btnCancel = frame.cancel;
    // Only OK is connected here; its handler decides whether the dialog closes.
    connect(btnOk, &QPushButton::clicked, this, &TAppCodeDlg::btnOkClick);
    SetupForm(this);
}

void TAppCodeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows the program itself makes reset the form; spontaneous ones from the window system,
    // such as restoring a minimized window, keep what was typed.
    if (!event->spontaneous())
        FormShow();
}

void TAppCodeDlg::FormShow()
{
    for (QLineEdit* edit : {edOld, edNew1, edNew2}) {
        edit->clear();
        // Read-only is reset on every edit so an earlier showing for an application without a code
        // cannot leave edOld locked.
        edit->setReadOnly(false);
    }
    const bool hasCode = appl_.HasApplicationCode();
    VX->setToolTip(hintsShown_ ? QString::fromLatin1(hasCode ? ProtectedHint : UnprotectedHint) : QString());
    // Without a code the old-code edit stays empty and read-only, and the cursor starts in the
    // first new-code edit.
    edOld->setReadOnly(!hasCode);
    (hasCode ? edOld : edNew1)->setFocus();
}

void TAppCodeDlg::btnOkClick()
{
    switch (ChangeApplicationCode(appl_, table_, edOld->text().toStdString(), edNew1->text().toStdString(),
                                  edNew2->text().toStdString())) {
    case TAppCodeChange::WrongOldCode:
        ShowMessageBox(QString::fromLatin1(WrongOldCodeText), mkError, mbOK, 0, 0);
        // The dialog stays open and the refused text is selected, so the next typing replaces it.
        FocusAndSelect(edOld);
        return;
    case TAppCodeChange::NewCodesDiffer:
        ShowMessageBox(QString::fromLatin1(NewCodesDifferText), mkError, mbOK, 0, 0);
        FocusAndSelect(edNew2);
        return;
    case TAppCodeChange::Changed:
        accept();
        return;
    }
}

} // namespace vexa
