/*
 * Builds the dialog shown while waiting for the start trigger. A sunken panel holds a TVX widget
 * set to feInfo beside a word-wrapped waiting message, above a centred Cancel button. Cancel is
 * the default button and rejects the dialog.
 */
#include "tool/graph/StartTrigDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/VX.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexa {

TStartTrigDlg::TStartTrigDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StartTrigDlg"));
    setWindowTitle(QStringLiteral("Start trig..."));
    // With CustomizeWindowHint and only the title hint, the window has a title bar but no title
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    VX = new TVX(panel);
    VX->setObjectName(QStringLiteral("VX1"));
    VX->SetFace(feInfo);
    lblText = new QLabel(QString::fromLatin1(WaitingText), panel);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setMinimumWidth(180);
    auto* inner = new QHBoxLayout(panel);
    // The TVX widget keeps to the top while the text takes the spare width through stretch 1.
    inner->addWidget(VX, 0, Qt::AlignTop);
    inner->addWidget(lblText, 1);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);
    // Clicking Cancel calls reject, the same result as Escape.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides centre the button.
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    SetupForm(this);
}

} // namespace vexa
