/*
 * Builds the display-control dialog around a TScreenDumpSession. Each picture the session delivers
 * goes through DrawScreen into imScreen_ and onto the display view, and each change in its running
 * state relabels the Start button. Display keys reach the session either as clicked key areas or
 * as keyboard keys. FormKeyDown handles both the dialog's own key presses and, through an event
 * filter on every child, those of focused controls. Showing the dialog first checks that the
 * remote system answers as chat master, then starts the session when online; Save writes imScreen_
 * as a bitmap and Copy puts it on the clipboard.
 */
#include "tool/display/ScreenDumpDlg.h"

#include "desktop/FormHelpers.h"
#include "desktop/ModalRunEnd.h"
#include "desktop/WaitCursor.h"
#include "link/ChatExchange.h"
#include "link/ComInterface.h"
#include "model/MessageBoxTypes.h"
#include "model/SafeSave.h"
#include "model/UserInteraction.h"
#include "tool/LastChanceHandler.h"
#include "tool/ToolMessages.h"
#include "tool/display/DisplayUnitView.h"
#include "tool/display/ScreenImage.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vexa {

namespace {

constexpr const char* ScreenDumpNotSupportedText = "Screen dump is not supported by remote VEXA system.";

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TScreenDumpDlg::TScreenDumpDlg(TComInterface& link, QWidget* mainWindow, const QString& filePath,
                               const TScreenDumpSession::TTimerFactory& makeTimer)
    : QDialog(mainWindow), link_(link), mainWindow_(mainWindow), filePath_(filePath),
      session_(
          link, [this](const TDisplayPicture& picture) { DrawScreen(&picture); },
          [this](bool running) { RunningChanged(running); }, makeTimer)
{
    setObjectName(QStringLiteral("ScreenDumpDlg"));
    setWindowTitle(QStringLiteral("Display control"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    imON = new TDisplayUnitView(this);
    imF1 = imON->KeyArea("imF1");
    imF2 = imON->KeyArea("imF2");
    imF3 = imON->KeyArea("imF3");
    imF1Screen = imON->KeyArea("imF1Screen");
    imF2Screen = imON->KeyArea("imF2Screen");
    imF3Screen = imON->KeyArea("imF3Screen");
    imESC = imON->KeyArea("imESC");
    imUP = imON->KeyArea("imUP");
    imDN = imON->KeyArea("imDN");
    imStartStop = imON->KeyArea("imStartStop");
    // The function and arrow key areas send their own key through PressKey, which starts a stopped
    // session first; Esc and start/stop have handlers of their own.
    for (TDisplayKeyWidget* key : {imF1, imF2, imF3, imF1Screen, imF2Screen, imF3Screen, imUP, imDN})
        connect(key, &TDisplayKeyWidget::clicked, this, [this, key] { PressKey(key->Key()); });
    connect(imESC, &TDisplayKeyWidget::clicked, this, &TScreenDumpDlg::imESCClick);
    connect(imStartStop, &TDisplayKeyWidget::clicked, this, &TScreenDumpDlg::imStartStopClick);

    btnSave = MakeButton(this, "btnSave", QStringLiteral("&Save"));
    btnCopy = MakeButton(this, "btnCopy", QStringLiteral("C&opy"));
    btnStart = MakeButton(this, "btnStart", QStringLiteral("S&tart"));
    btnClose = MakeButton(this, "btnClose", QStringLiteral("&Close"));
    btnClose->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &TScreenDumpDlg::btnSaveClick);
    connect(btnCopy, &QPushButton::clicked, this, &TScreenDumpDlg::btnCopyClick);
    connect(btnStart, &QPushButton::clicked, this, &TScreenDumpDlg::imStartStopClick);
    // Closing stops the session before rejecting, so no further picture arrives into a closing
    // dialog.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        StopScreen();
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCopy);
    buttons->addStretch(1);
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(10, 10, 10, 10);
    form->addWidget(imON);
    form->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size, matching the fixed-size window flag.
    form->setSizeConstraint(QLayout::SetFixedSize);
    SetupForm(this);

    // Every key reaches the form first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The default chooser opens in filePath_ and adds ".bmp" when the user types no suffix; a
    // cancel or an empty selection yields an empty name, which btnSaveClick takes as no save.
    ChooseSaveFile = [this] {
        QFileDialog dialog(this, QString(), filePath_, QStringLiteral("Windows bitmap (*.bmp)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        return ExecSettled(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
    // Draws an initial picture so the view shows a screen before the session delivers one.
    DrawScreen(nullptr);
}

TScreenDumpDlg::~TScreenDumpDlg()
{
    // The link must not answer into a dialog on its way out.
    session_.Stop();
}

void TScreenDumpDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program triggers places and starts the dialog; a spontaneous show, such as
    // one from the window system, does not repeat it.
    if (!event->spontaneous())
        FormShow();
}

void TScreenDumpDlg::FormShow()
{
    if (mainWindow_) {
        const QRect main = mainWindow_->frameGeometry();
        // Centres on the main window but keeps the right edge on the desktop: main left 100 and
        // width 800 with a dialog 420 wide give left 290; a 600-wide desktop pulls it back to 180.
        // Vertical centring is not clamped.
        const int desktopWidth = screen() ? screen()->availableGeometry().width() : main.width();
        int left = std::max(0, main.left() + main.width() / 2 - width() / 2);
        if (left + width() > desktopWidth)
            left = desktopWidth - width();
        move(left, main.top() + main.height() / 2 - height() / 2);
    }
    if (LinkOnline) {
        try {
            TWaitCursor wait;
            // When the remote system does not answer as chat master, the reject is queued so it
            // runs after this show event has finished.
            if (!IdentifyChatMaster(link_)) {
                CurrentUserInteraction().ShowMessageBox(ScreenDumpNotSupportedText, mkError, mbOK, 0, 2);
                QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
        } catch (...) {
            // An exception from the check is reported, and the dialog then carries on as if the
            // check had passed.
            ApplicationException(std::current_exception());
        }
    }
    UpdateControls();
    if (LinkOnline)
        StartScreen();
}

void TScreenDumpDlg::UpdateControls()
{
    // Start follows the online state; an open link that is not online stops a running session.
    btnStart->setEnabled(LinkOnline);
    if (link_.IsOpen() && !LinkOnline)
        StopScreen();
}

void TScreenDumpDlg::customEvent(QEvent* event)
{
    // Only the online-changed tool message is handled here; every other custom event goes on to
    // QDialog.
    if (event->type() == TToolMessageEvent::EventType() &&
        static_cast<TToolMessageEvent*>(event)->Message() == WM_ONLINECHANGED) {
        UpdateControls();
        return;
    }
    QDialog::customEvent(event);
}

void TScreenDumpDlg::StartScreen() { session_.Start(); }

void TScreenDumpDlg::StopScreen() { session_.Stop(); }

void TScreenDumpDlg::RunningChanged(bool running)
{
    btnStart->setText(running ? QStringLiteral("S&top") : QStringLiteral("S&tart"));
}

void TScreenDumpDlg::DrawScreen(const TDisplayPicture* picture)
{
    const TDisplayPicture light;
    // A picture is drawn only while online and running; otherwise a default-constructed
    // TDisplayPicture is drawn instead.
    imScreen_ = ScreenImage(picture && LinkOnline && Running() ? *picture : light);
    // imScreen_ stays black on white for saving and copying, while the view gets a recoloured
    // copy.
    imON->SetScreen(OnDisplayColour(imScreen_));
}

void TScreenDumpDlg::PressKey(TDisplayKey key)
{
    // Offline presses are dropped. A press while stopped starts the session, and then the key is
    // set on the session.
    if (!LinkOnline)
        return;
    if (!Running())
        StartScreen();
    session_.SetKey(key);
}

void TScreenDumpDlg::imESCClick()
{
    // While live, Esc is only a key for the remote display; otherwise the key is still set and the
    // dialog closes.
    if (LinkOnline && Running()) {
        session_.SetKey(dspESC);
        return;
    }
    session_.SetKey(dspESC);
    reject();
}

void TScreenDumpDlg::imStartStopClick()
{
    if (Running())
        StopScreen();
    else
        StartScreen();
}

bool TScreenDumpDlg::FormKeyDown(QKeyEvent* event)
{
    // Only keys without modifiers are taken, the keypad flag aside, and only while online. Any
    // such key returns true, including those outside the switch, so while online Return does not
    // reach the default Close button.
    if (!LinkOnline || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape: imESCClick(); break;
    case Qt::Key_PageUp: PressKey(dspUP); break;
    case Qt::Key_PageDown: PressKey(dspDN); break;
    case Qt::Key_F1: PressKey(dspF1); break;
    case Qt::Key_F2: PressKey(dspF2); break;
    case Qt::Key_F3: PressKey(dspF3); break;
    case Qt::Key_F4: imStartStopClick(); break;
    default: break;
    }
    return true;
}

void TScreenDumpDlg::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyDown(event))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

bool TScreenDumpDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog's own presses are skipped here because keyPressEvent handles them; returning true
    // stops the child from seeing the key.
    if (event->type() == QEvent::KeyPress && watched != this && isVisible() &&
        FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TScreenDumpDlg::btnSaveClick()
{
    // Without a chooser, or when it gives an empty name, nothing is written.
    const QString fileName = ChooseSaveFile ? ChooseSaveFile() : QString();
    if (fileName.isEmpty())
        return;
    // The bitmap is encoded in memory first, so SaveFileSafely only writes bytes; a failed write
    // is reported through ApplicationException and not passed on.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imScreen_.save(&buffer, "BMP");
    try {
        SaveFileSafely(fileName.toStdString(), [&bytes](TFileWriter& w) { w.Write(bytes.constData(), size_t(bytes.size())); });
    } catch (...) {
        ApplicationException(std::current_exception());
    }
}

void TScreenDumpDlg::btnCopyClick() { QGuiApplication::clipboard()->setImage(imScreen_); }

} // namespace vexa
