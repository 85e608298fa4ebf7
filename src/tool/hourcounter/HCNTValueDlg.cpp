/*
 * Dialog that edits one hour counter's value in the master. The constructor builds the widgets and
 * layout. Each time the dialog shows, it looks up the channel by ChannelId and titles the window
 * with its name, or queues a reject when none is found. Send validates the entry and calls
 * ChangeHourCounter with a headless progress that forwards status lines to linkStatus. A failure
 * is shown and the dialog stays open; success clears ChannelId, reports the new value and accepts.
 */
#include "tool/hourcounter/HCNTValueDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/LocaleDecimalSeparator.h"
#include "desktop/VX.h"
#include "desktop/ValidatedEdits.h"
#include "desktop/WaitCursor.h"
#include "link/CommProgress.h"
#include "link/HourCounter.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Exceptions.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vexa {

namespace {

// Becomes VX1's tooltip only when hintsShown was passed as true.
constexpr const char* HourCounterHint = "Please enter a new value for this channel and click \"Send\" to\r"
                                        "download the new value to the VEXA master.";

} // namespace

THCNTValueDlg::THCNTValueDlg(TComInterface& link, const TApplInfo& appl, bool hintsShown,
                             std::function<void(const std::string&)> linkStatus, QWidget* parent)
    : QDialog(parent), link_(link), appl_(appl), hintsShown_(hintsShown), linkStatus_(std::move(linkStatus))
{
    setObjectName(QStringLiteral("HCNTValueDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX1 = new TVX(this);
    VX1->setObjectName(QStringLiteral("VX1"));
    lblValue = new QLabel(QStringLiteral("New value"), this);
    edValue = new QLineEdit(QStringLiteral("0"), this);
    edValue->setObjectName(QStringLiteral("edValue"));
    lblValue->setBuddy(edValue);
    lblUnit = new QLabel(QStringLiteral("h"), this);
    btnSend = new QPushButton(QStringLiteral("&Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnSend, &QPushButton::clicked, this, &THCNTValueDlg::btnSendClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* entry = new QHBoxLayout;
    entry->addWidget(lblValue);
    entry->addWidget(edValue);
    entry->addWidget(lblUnit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSend);
    buttons->addWidget(btnClose);
    auto* right = new QVBoxLayout;
    right->addLayout(entry);
    right->addStretch();
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(VX1, 0, Qt::AlignTop);
    top->addLayout(right);
    SetupForm(this);
    ChannelId = -1;
}

void THCNTValueDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The lookup runs on every show, so the caller sets ChannelId before showing, and channel_
    // keeps that result until the next show.
    channel_ = appl_.FindChannel(ChannelId);
    if (!channel_) {
        // A zero-delay timer makes the reject run from the event loop after showEvent returns, not
        // in the middle of showing.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    setWindowTitle(QString::fromStdString(channel_->GetName()));
    VX1->setToolTip(hintsShown_ ? QString::fromLatin1(HourCounterHint) : QString());
    edValue->setFocus();
}

void THCNTValueDlg::btnSendClick()
{
    // Without a channel found at show time, Send does nothing.
    if (!channel_)
        return;
    int32_t value = 0;
    bool changed = false;
    // The entry must lie between 0 and HourCounterMax, and lblValue's text names the field. On
    // false the method returns with nothing sent.
    if (!ValidateFixedEdit(edValue, value, changed, 0, HourCounterMax, lblValue->text(), true))
        return;
    try {
        // The wait cursor lasts until the try block ends, which covers the whole transfer.
        TWaitCursor busy;
        THeadlessCommProgress progress;
        progress.OnMessage = linkStatus_;
        ChangeHourCounter(link_, appl_, channel_->GetId(), value, progress);
    } catch (const EOperationCancelled&) {
        // The user chose not to go on with another application in the master.
        return;
    } catch (const Exception& e) {
        // On a failure only the message appears: the dialog stays open with the entry, so Send can
        // be tried again or the dialog closed.
        CurrentUserInteraction().ShowMessageBox(e.Message(), mkError, mbOK, e.HelpContext(), 2);
        return;
    } catch (const std::exception& e) {
        CurrentUserInteraction().ShowMessageBox(e.what(), mkError, mbOK, 0, 2);
        return;
    }
    // Cleared before accept so that a later show without a new ChannelId finds no channel and
    // closes at once.
    ChannelId = -1;
    // The value is shown with the locale's decimal separator, so it matches what the user typed.
    CurrentUserInteraction().ShowMessageBox(HourCounterChangedText(channel_->GetName(), value, LocaleDecimalSeparator()), mkInformation, mbOK,
                                            0, 2);
    accept();
}

} // namespace vexa
