/*
 * Builds and drives the chat dialog. The constructor creates the edits, buttons, history area and
 * a one-second timer and lays them out. Showing the dialog applies the time-out and checks that
 * the master supports chat. btnSendClick validates the time-out, appends a history block whose
 * last label becomes replyLine_, and calls SendChatMessage with Send and Close disabled. The
 * callback it passes starts the countdown that TimerTimer runs, and the outcome then overwrites
 * the reply line. Online changes arrive as a custom event and only update the Send button and the
 * display's hint.
 */
#include "tool/ChatDlg.h"

#include "desktop/FileTextFilter.h"
#include "desktop/FormHelpers.h"
#include "desktop/VX.h"
#include "desktop/WaitCursor.h"
#include "desktop/ValidatedEdits.h"
#include "link/ComInterface.h"
#include "model/MessageBoxTypes.h"
#include "model/UserInteraction.h"
#include "tool/LastChanceHandler.h"
#include "tool/ToolMessages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTime>
#include <QTimer>

namespace vexa {

namespace {

// The height of one exchange in the history and its lines' offsets.
constexpr int BlockHeight = 65;
// Top offsets of the time, row 1, row 2 and reply lines within one block.
constexpr int LineOffsets[] = {2, 15, 28, 41};

// A maxLength of 0 leaves the edit unrestricted; the time-out edit uses this.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        // The texts go to the master's display alone: what is typed or
        // pasted is kept to what the display shows and cut, with a hint.
        RestrictToMasterText(edit);
        SetFileTextMaxLength(edit, maxLength);
        // Wide enough to show all the characters the display takes.
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * (maxLength + 3));
    }
    return edit;
}

QLabel* MakeLine(QWidget* block, const QString& text, int top)
{
    auto* line = new QLabel(text, block);
    line->move(2, top);
    // A fixed minimum width keeps long rows from being cut off inside the block.
    line->setMinimumWidth(400);
    return line;
}

// Button captions are typed in capitals, as they are sent.
void KeepInCapitals(QLineEdit* edit)
{
    // textEdited fires only on user edits, not on setText, so rewriting the text here does not
    // call the handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = QString::fromStdString(ChatButtonCaption(text.toStdString()));
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        // The converted text is cut to the edit's limit in case it came out longer.
        edit->setText(upper.left(FileTextMaxLength(edit)));
        // setText moves the cursor to the end, so it is put back where the user was typing.
        edit->setCursorPosition(cursor);
    });
}

} // namespace

TChatDlg::TChatDlg(TComInterface& link, bool hintsShown, QWidget* parent)
    : QDialog(parent), link_(link), hintsShown_(hintsShown)
{
    setObjectName(QStringLiteral("ChatDlg"));
    setWindowTitle(QStringLiteral("Chat"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    VX1 = new TVX(this);
    VX1->setObjectName(QStringLiteral("VX1"));
    VX1->SetMirror(true);

    edRow1 = MakeEdit(this, "edRow1", ChatRowLength);
    edRow2 = MakeEdit(this, "edRow2", ChatRowLength);
    // No length limit, default 20 seconds. The event filter lets focus leaving this edit run
    // edTimeoutExit.
    edTimeout = MakeEdit(this, "edTimeout", 0);
    edTimeout->setText(QStringLiteral("20"));
    edTimeout->installEventFilter(this);
    edBtn1 = MakeEdit(this, "edBtn1", ChatButtonLength);
    edBtn2 = MakeEdit(this, "edBtn2", ChatButtonLength);
    edBtn3 = MakeEdit(this, "edBtn3", ChatButtonLength);
    for (QLineEdit* edit : {edBtn1, edBtn2, edBtn3})
        KeepInCapitals(edit);

    btnSend = new QPushButton(QStringLiteral("&Send"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setDefault(true);
    connect(btnSend, &QPushButton::clicked, this, &TChatDlg::btnSendClick);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setWidgetResizable(true);
    // Room for three exchanges.
    ScrollBox->setMinimumHeight(3 * BlockHeight);
    history_ = new QWidget(ScrollBox);
    history_->setAutoFillBackground(true);
    QPalette white = history_->palette();
    white.setColor(QPalette::Window, Qt::white);
    history_->setPalette(white);
    historyLayout_ = new QVBoxLayout(history_);
    historyLayout_->setContentsMargins(0, 0, 0, 0);
    historyLayout_->setSpacing(0);
    // The stretch stays last, and AddHistoryBlock inserts before it, so blocks stack from the top
    // in send order.
    historyLayout_->addStretch(1);
    ScrollBox->setWidget(history_);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Each one-second tick counts the reply wait down by one.
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TChatDlg::TimerTimer);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Message, row 1"), this), 0, 0);
    fields->addWidget(edRow1, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Message, row 2"), this), 1, 0);
    fields->addWidget(edRow2, 1, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Timeout"), this), 2, 0);
    fields->addWidget(edTimeout, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("s"), this), 2, 2);
    const char* const keys[] = {"F1", "F2", "F3"};
    QLineEdit* const buttons[] = {edBtn1, edBtn2, edBtn3};
    for (int i = 0; i < 3; ++i) {
        fields->addWidget(new QLabel(QStringLiteral("Button text %1").arg(QLatin1String(keys[i])), this), 3 + i, 0);
        fields->addWidget(buttons[i], 3 + i, 1);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(VX1, 0, Qt::AlignTop);
    top->addLayout(fields, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(btnSend);
    commands->addWidget(btnClose);
    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addWidget(new QLabel(QStringLiteral("History"), this));
    form->addWidget(ScrollBox, 1);
    form->addLayout(commands);
    SetupForm(this);
}

// Empty until the first send creates a reply line.
QString TChatDlg::LastReplyLine() const { return replyLine_ ? replyLine_->text() : QString(); }

void TChatDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show triggered by the program runs FormShow, not one from the window system, such as
    // restoring a minimised window.
    if (!event->spontaneous())
        FormShow();
}

void TChatDlg::customEvent(QEvent* event)
{
    // Only the online-changed message is handled here; every other custom event goes to QDialog.
    if (event->type() == TToolMessageEvent::EventType() &&
        static_cast<TToolMessageEvent*>(event)->Message() == WM_ONLINECHANGED) {
        WMOnlineChanged();
        return;
    }
    QDialog::customEvent(event);
}

bool TChatDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move to another control of the dialog leaves the edit: a box or
    // another window taking the focus does not (the refusal's own box would
    // otherwise ask again).
    if (watched == edTimeout && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            edTimeoutExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TChatDlg::FormShow()
{
    // edTimeoutExit moves the focus, so the focus is set to row 1 after it.
    edTimeoutExit();
    edRow1->setFocus();
    btnSend->setEnabled(LinkOnline);
    ShowFaceHint();
    if (!LinkOnline)
        return;
    try {
        TWaitCursor wait;
        // When the master does not support chat, the error is shown and the rejection is queued,
        // so the dialog closes after the show event has finished.
        if (!IdentifyChatMaster(link_)) {
            CurrentUserInteraction().ShowMessageBox(ChatNotSupportedText, mkError, mbOK, 0, 2);
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        }
    } catch (...) {
        // A failure is reported and the dialog stays open.
        ApplicationException(std::current_exception());
    }
}

void TChatDlg::ShowFaceHint()
{
    const char* hint = LinkOnline ? ChatOnlineHint : ChatOfflineHint;
    // Carriage returns in the hint become line breaks for the tooltip; with hints off, the tooltip
    // is empty.
    VX1->setToolTip(hintsShown_ ? QString::fromLatin1(hint).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                : QString());
}

bool TChatDlg::CheckTimeout(uint16_t& timeout)
{
    // Accepts 0 to MaxChatTimeout; whether the text changed is not used.
    bool changed = false;
    timeout = 0;
    return ValidateWordEdit(edTimeout, timeout, changed, 0, MaxChatTimeout, QStringLiteral("Timeout"));
}

void TChatDlg::edTimeoutExit()
{
    uint16_t timeout = 0;
    // A refused value leaves the button edits as they were.
    if (!CheckTimeout(timeout))
        return;
    // Button captions only matter when the display waits for a key. Example: "20" makes the three
    // edits editable and focuses F1. "0" makes them read-only, draws their text in the palette's
    // button colour and focuses Send.
    const bool waits = timeout > 0;
    for (QLineEdit* edit : {edBtn1, edBtn2, edBtn3}) {
        SetEditEditable(edit, waits);
        QPalette palette = edit->palette();
        const QPalette standard = QApplication::palette(edit);
        palette.setColor(QPalette::Text, standard.color(waits ? QPalette::WindowText : QPalette::Button));
        edit->setPalette(palette);
    }
    if (waits)
        edBtn1->setFocus();
    else
        btnSend->setFocus();
}

void TChatDlg::AddHistoryBlock(const TChatMessage& message)
{
    auto* block = new QWidget(history_);
    block->setFixedHeight(BlockHeight);
    // The send time is shown in Qt's text format, in bold.
    QLabel* time = MakeLine(block, QTime::currentTime().toString(Qt::TextDate), LineOffsets[0]);
    QFont bold = time->font();
    bold.setBold(true);
    time->setFont(bold);
    MakeLine(block, QStringLiteral("> ") + QString::fromStdString(message.Row1), LineOffsets[1]);
    MakeLine(block, QStringLiteral("> ") + QString::fromStdString(message.Row2), LineOffsets[2]);
    // replyLine_ now points at the newest block; earlier blocks keep their last text.
    replyLine_ = MakeLine(block, QString::fromStdString(WaitingForReplyLine(message.Timeout)), LineOffsets[3]);
    historyLayout_->insertWidget(historyLayout_->count() - 1, block);
    block->show(); // at once: the send's wait may not give the layout its turn
    history_->adjustSize();
    // Scrolls so that the newest reply line is in view.
    ScrollBox->ensureWidgetVisible(replyLine_);
}

void TChatDlg::SetReplyLine(const QString& text)
{
    if (replyLine_)
        replyLine_->setText(text);
}

void TChatDlg::btnSendClick()
{
    TChatMessage message;
    // A refused time-out adds no block, sends nothing and does not count as an exchange.
    if (!CheckTimeout(message.Timeout))
        return;
    message.Row1 = edRow1->text().toStdString();
    message.Row2 = edRow2->text().toStdString();
    message.Buttons = {edBtn1->text().toStdString(), edBtn2->text().toStdString(), edBtn3->text().toStdString()};
    AddHistoryBlock(message);

    // Disabled during the send, so a second send or a close cannot start.
    btnSend->setEnabled(false);
    btnClose->setEnabled(false);
    TChatOutcome outcome;
    {
        TWaitCursor wait;
        // With a time-out, the reply line shows the compatibility check until the callback
        // replaces it.
        if (message.Timeout > 0)
            SetReplyLine(QString::fromLatin1(CheckingCompatibilityLine));
        // The callback sets the countdown to the full time-out, shows it and starts the timer.
        outcome = SendChatMessage(link_, message, [this, &message] {
            secondsLeft_ = message.Timeout;
            SetReplyLine(QString::fromStdString(WaitingForReplyLine(secondsLeft_)));
            Timer->start();
        });
        // Stopped however the send ended, so no later tick overwrites the outcome.
        Timer->stop();
        btnSend->setEnabled(true);
        btnClose->setEnabled(true);
    }
    // The outcome's reply line replaces the countdown.
    SetReplyLine(QString::fromStdString(outcome.ReplyLine));
    if (outcome.NotSupported)
        CurrentUserInteraction().ShowMessageBox(ChatNotSupportedText, mkError, mbOK, 0, 2);
    // Counted for every send that passed the time-out check, including one the master did not
    // support.
    ++exchanges_;
}

// Example: a 20 s time-out reaches 0 after 20 ticks. The timer then stops and the line shows 0
// seconds.
void TChatDlg::TimerTimer()
{
    if (secondsLeft_ > 0)
        --secondsLeft_;
    if (secondsLeft_ == 0)
        Timer->stop();
    SetReplyLine(QString::fromStdString(WaitingForReplyLine(secondsLeft_)));
}

void TChatDlg::WMOnlineChanged()
{
    // Send is available only while the link is online; the display hint changes with it.
    btnSend->setEnabled(LinkOnline);
    ShowFaceHint();
}

} // namespace vexa
