/*
 * Builds the send dialog's widgets and layout, runs the send check at once and shows its result;
 * the check runs again when an online-change message arrives. A half-second timer blinks the error
 * and warning marks while there is something to show. Selecting a tree node that names a channel
 * posts WM_GOTOCHANNEL to the message target. Choices reads the three radio groups as the send
 * message's parameters, and showing the dialog sets their defaults.
 */
#include "tool/send/SendAppDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "editors/CheckMarks.h"
#include "editors/CheckTreeView.h"
#include "link/ComInterface.h"
#include "link/LongOperation.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "tool/ToolMessages.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Help context of the Send button, kept in its HelpContext property.
constexpr int SendHelp = 743;

// Each radio button's id in the group is its item index, which is what checkedId reports later.
// The button group is owned by the box and handed back through the reference.
QGroupBox* MakeRadioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                          QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

} // namespace

TSendAppDlg::TSendAppDlg(TApplInfo& appl, QObject* messageTarget, bool hintsShown, QWidget* parent)
    : QDialog(parent), appl_(appl), messageTarget_(messageTarget)
{
    setObjectName(QStringLiteral("SendAppDlg"));
    setWindowTitle(QStringLiteral("Send application"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX = new TVX(this);
    VX->setObjectName(QStringLiteral("VX"));
    // The long hint is set only when hints are on; an empty tool tip shows none.
    VX->setToolTip(hintsShown ? QString::fromLatin1(SendAppHint) : QString());
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setMinimumWidth(380);

    const TCheckTreeSet checkLists = MakeCheckTreeSet(this);
    tvErrors = checkLists.errors;
    tvWarnings = checkLists.warnings;
    tvStat = checkLists.stat;
    for (QTreeWidget* tree : {tvErrors, tvWarnings, tvStat})
        connect(tree, &QTreeWidget::currentItemChanged, this, &TSendAppDlg::tvChange);
    QLabel* errorsLabel = checkLists.errorsLabel;
    QLabel* warningsLabel = checkLists.warningsLabel;
    QLabel* statLabel = checkLists.statLabel;
    bgError = checkLists.bgError;
    imError = checkLists.imError;
    imNoError = checkLists.imNoError;
    imWarning = checkLists.imWarning;
    imNoWarning = checkLists.imNoWarning;

    rgFactoryDefault = MakeRadioGroup(
        this, "rgFactoryDefault", QStringLiteral("Factory default values"),
        {QStringLiteral("Leave values in master unchanged"), QStringLiteral("Use values from VEXAdevelop application")},
        factoryItems);
    rgAdjustable = MakeRadioGroup(
        this, "rgAdjustable", QStringLiteral("Adjustable values"),
        {QStringLiteral("Leave values in master unchanged"), QStringLiteral("Use values from VEXAdevelop application")},
        adjustableItems);
    rgStored = MakeRadioGroup(this, "rgStored", QStringLiteral("Stored values"),
                              {QStringLiteral("Leave values in master unchanged"),
                               QStringLiteral("Use values from VEXAdevelop application"),
                               QStringLiteral("Reset all values in master to zero")},
                              storedItems);

    btnSend = new QPushButton(QStringLiteral("&Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    btnSend->setProperty("HelpContext", SendHelp);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnSend, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The marks toggle on every tick, so one on-off cycle takes a second.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TSendAppDlg::Timer1Timer);

    // Face and info on top; the three lists with their marks; the choices; the buttons.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(VX, 0, Qt::AlignTop);
    top->addWidget(lblInfo, 1);
    layout->addLayout(top);

    auto* lists = new QGridLayout;
    auto* errorHead = new QHBoxLayout;
    auto* errorMarks = new QGridLayout;
    // The marks share one grid cell and overlap; only their visibility decides which one shows.
    errorMarks->addWidget(bgError, 0, 0, Qt::AlignCenter);
    errorMarks->addWidget(imError, 0, 0, Qt::AlignCenter);
    errorMarks->addWidget(imNoError, 0, 0, Qt::AlignCenter);
    errorHead->addLayout(errorMarks);
    errorHead->addWidget(errorsLabel, 1);
    auto* warningHead = new QHBoxLayout;
    auto* warningMarks = new QGridLayout;
    warningMarks->addWidget(imWarning, 0, 0, Qt::AlignCenter);
    warningMarks->addWidget(imNoWarning, 0, 0, Qt::AlignCenter);
    warningHead->addLayout(warningMarks);
    warningHead->addWidget(warningsLabel, 1);
    lists->addLayout(errorHead, 0, 0);
    lists->addLayout(warningHead, 0, 1);
    lists->addWidget(statLabel, 0, 2);
    lists->addWidget(tvErrors, 1, 0);
    lists->addWidget(tvWarnings, 1, 1);
    lists->addWidget(tvStat, 1, 2);
    layout->addLayout(lists, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(rgFactoryDefault);
    choices->addWidget(rgAdjustable);
    choices->addWidget(rgStored);
    layout->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    SetupForm(this);
    CheckApplication();
}

bool TSendAppDlg::CheckApplication()
{
    // LinkOnline is read at check time: Send is enabled only if the link is online now, and
    // WMOnlineChanged runs the check again when that changes.
    check_ = RunSendCheck(appl_, LinkOnline);
    lblInfo->setText(QString::fromStdString(check_.Info));
    // On a failed check the trees and marks are left as they were, the face shows an error, Send
    // is disabled and the timer is not started.
    if (!check_.Checked) {
        VX->SetFace(feError);
        btnSend->setEnabled(false);
        return false;
    }
    VX->SetFace(check_.HasErrors ? feError : feWarning);
    // All marks start hidden; below, only the no-error and no-warning marks are set, and the timer
    // shows the others in turn.
    for (QLabel* mark : {imError, imNoError, imWarning, imNoWarning, bgError})
        mark->hide();
    FillCheckTree(tvErrors, check_.Errors);
    FillCheckTree(tvWarnings, check_.Warnings);
    FillCheckTree(tvStat, check_.Statistics);
    btnSend->setEnabled(check_.SendEnabled);
    imNoError->setVisible(!check_.HasErrors);
    // "No warnings" is recognized by the single placeholder node that the check puts in when there
    // are none.
    imNoWarning->setVisible(check_.Warnings.size() == 1 && check_.Warnings.front().Text == NoWarningsText);
    // Started once only: a later check leaves a running timer alone, so the blink phase is not
    // reset.
    if (!Timer1->isActive())
        Timer1->start();
    return true;
}

TSendMessageParams TSendAppDlg::Choices() const
{
    // checkedId is the button's index from MakeRadioGroup, or -1 when no button is checked.
    return SendMessageParams(factoryItems->checkedId(), adjustableItems->checkedId(), storedItems->checkedId());
}

void TSendAppDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for, not one the window system reports, resets the choices.
    if (!event->spontaneous())
        FormShow();
}

void TSendAppDlg::FormShow()
{
    if (!LinkOnline)
        ShowNotConnected();
    // Defaults: factory values come from the application, while adjustable and stored values are
    // left unchanged in the master.
    factoryItems->button(1)->setChecked(true);
    adjustableItems->button(0)->setChecked(true);
    storedItems->button(0)->setChecked(true);
}

void TSendAppDlg::ShowNotConnected() { lblInfo->setText(QString::fromLatin1(NotConnectedText)); }

void TSendAppDlg::customEvent(QEvent* event)
{
    // Only WM_ONLINECHANGED tool messages are handled here; any other custom event goes on to the
    // base class.
    if (event->type() == TToolMessageEvent::EventType() &&
        static_cast<TToolMessageEvent*>(event)->Message() == WM_ONLINECHANGED) {
        WMOnlineChanged();
        return;
    }
    QDialog::customEvent(event);
}

void TSendAppDlg::WMOnlineChanged()
{
    CheckApplication();
    // The not-connected text must come after the check, which would otherwise overwrite it with
    // its own info.
    if (!LinkOnline)
        ShowNotConnected();
}

void TSendAppDlg::Timer1Timer()
{
    // While there are errors (no-error mark hidden), imError flips on each tick and bgError
    // follows it: the first tick shows both, the second hides both.
    if (imNoError->isHidden()) {
        imError->setVisible(imError->isHidden());
        bgError->setVisible(!imError->isHidden());
    }
    // In the same way, imWarning flips while the no-warning mark is hidden.
    if (imNoWarning->isHidden())
        imWarning->setVisible(imWarning->isHidden());
}

void TSendAppDlg::tvChange(QTreeWidgetItem* current)
{
    if (!current)
        return;
    // Only nodes tied to a channel post WM_GOTOCHANNEL, with the channel id in the last parameter.
    if (const std::optional<TChannelId> channel = CheckItemChannel(current))
        PostToolMessage(messageTarget_, WM_GOTOCHANNEL, 0, static_cast<std::intptr_t>(*channel));
}

} // namespace vexa
