/*
 * Implements the code entry by handing each request's expectation to check_ and then running the
 * dialog modally. btnOkClick asks check_ to judge the typed text and either closes with mrOk or
 * starts a wait. The wait consists of busy_, the single-shot DelayTimer armed with
 * check_.Remaining(), and the program's busy cursor. StartWait and EndWait switch these together,
 * and reject and the destructor unwind them. showEvent clears the edit and resumes a wait that the
 * check still reports.
 */
#include "linkui/EnterAppCodeDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "linkui/CodeEdit.h"
#include "model/AppCodeList.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace vexa {

// The close button is kept, and a close goes through reject like Cancel.
TEnterAppCodeDlg::TEnterAppCodeDlg(QWidget* parent, TMakeCodeTransform makeTransform, TWrongCodeDelay delay)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      check_(std::move(makeTransform), std::move(delay))
{
    setWindowTitle("Enter application code");

    VX1 = new TVX(this);
    lblAppCode = new QLabel("Application code", this);
    edAppCode = MakeCodeEdit(this, 0);
    lblAppCode->setBuddy(edAppCode);

    btnOk = new QPushButton("&OK", this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    connect(btnOk, &QPushButton::clicked, this, &TEnterAppCodeDlg::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TEnterAppCodeDlg::reject);

    DelayTimer = new QTimer(this);
    DelayTimer->setSingleShot(true);
    connect(DelayTimer, &QTimer::timeout, this, &TEnterAppCodeDlg::DelayTimerTimer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* entry = new QVBoxLayout;
    entry->addStretch();
    entry->addWidget(lblAppCode);
    entry->addWidget(edAppCode);
    auto* top = new QHBoxLayout;
    top->addWidget(VX1, 0, Qt::AlignTop);
    top->addLayout(entry, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    SetupForm(this);
}

TEnterAppCodeDlg::~TEnterAppCodeDlg()
{
    // The busy cursor of a wait still running goes with the dialog.
    if (busy_)
        CurrentUserInteraction().SetBusy(false);
}

int TEnterAppCodeDlg::ExecuteForCode(const std::string& code)
{
    // The expectation is set before exec because Judge in btnOkClick uses it.
    check_.ExpectCode(code);
    return exec();
}

int TEnterAppCodeDlg::ExecuteForTransform(const TAppCodeTransform& transform)
{
    check_.ExpectTransform(transform);
    return exec();
}

int TEnterAppCodeDlg::ExecuteAndGetTransform(TAppCodeTransform& transform, size_t maxLength)
{
    check_.ExpectAnything();
    // The length limit applies to this request only and is restored to MaxAppCodeLength
    // afterwards.
    edAppCode->setMaxLength(int(maxLength));
    const int result = exec();
    // The transform is taken even after Cancel; the result tells the caller whether to use it.
    transform = check_.TransformOf(edAppCode->text().toStdString());
    edAppCode->setMaxLength(int(MaxAppCodeLength));
    return result;
}

bool TEnterAppCodeDlg::Waiting() const
{
    return busy_;
}

void TEnterAppCodeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Line breaks of the hint are \r, and they are turned into \n for the tooltip.
    VX1->setToolTip(hintsShown_ ? QString(AppCodeHintText).replace('\r', '\n') : QString());
    edAppCode->clear();
    edAppCode->setFocus();
    // A wait begun before the dialog was cancelled still holds.
    if (!busy_ && check_.Remaining().count() > 0)
        StartWait();
}

void TEnterAppCodeDlg::btnOkClick()
{
    // A click during a wait is ignored even if it reaches the slot.
    if (busy_)
        return;
    if (check_.Judge(edAppCode->text().toStdString()) == TAppCodeCheck::TVerdict::Accepted) {
        done(mrOk);
        return;
    }
    StartWait();
}

void TEnterAppCodeDlg::StartWait()
{
    busy_ = true;
    SetInputEnabled(false);
    CurrentUserInteraction().SetBusy(true);
    // The count of the remaining wait is passed as the timer's milliseconds.
    DelayTimer->start(int(check_.Remaining().count()));
}

void TEnterAppCodeDlg::DelayTimerTimer()
{
    if (!busy_)
        return;
    const auto left = check_.Remaining();
    if (left.count() > 0) {
        // The timer fired before the check's clock ran out, so it is armed again for what is left,
        // for example 300 more.
        DelayTimer->start(int(left.count()));
        return;
    }
    EndWait();
    // The message comes only after the wait. The code is then selected, so retyping replaces it.
    CurrentUserInteraction().ShowMessageBox(WrongAppCodeText, mkError, mbOK, 0, 2);
    edAppCode->setFocus();
    edAppCode->selectAll();
}

void TEnterAppCodeDlg::EndWait()
{
    DelayTimer->stop();
    busy_ = false;
    SetInputEnabled(true);
    CurrentUserInteraction().SetBusy(false);
}

void TEnterAppCodeDlg::SetInputEnabled(bool enabled)
{
    edAppCode->setEnabled(enabled);
    btnOk->setEnabled(enabled);
}

void TEnterAppCodeDlg::reject()
{
    // The cursor and input are restored before closing. The check keeps its remaining time, which
    // showEvent resumes on the next show.
    if (busy_)
        EndWait();
    done(mrCancel);
}

} // namespace vexa
