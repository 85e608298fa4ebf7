/*
 * Drives the progress window of link operations. The TCommProgress overrides put the caption,
 * status text and progress steps into the label and the bar. A 25 ms timer scrolls a strip cut
 * from a wider pattern image, and its direction follows sending_. exec guards a single modal run
 * through running_, and showEvent and hideEvent tie the animation timer and the wait-ownership
 * scope to the window being shown. An abort from the button, Esc or a close sets aborted_, emits
 * OnAbort and ends the run with mrCancel.
 */
#include "linkui/CommProgressDlg.h"

#include "desktop/FormHelpers.h"
#include "link/RunningTransfer.h"
#include "linkui/LinkPictures.h"
#include "model/MessageBoxTypes.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vexa {

// The flags keep only a title bar, so the window's own buttons cannot close it behind the abort
// path.
TCommProgressDlg::TCommProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("CommStatus");
    setProperty("HelpContext", HelpContext);

    lblMsg = new QLabel(this);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setFixedSize(211, 31);
    lblMsg->setWordWrap(true);

    Progress = new QProgressBar(this);
    Progress->setFixedSize(201, 11);
    Progress->setTextVisible(false);
    // The bar runs 0 to 100 until SetProgressMax sets the maximum for the operation under way.
    Progress->setRange(0, 100);
    Progress->setValue(0);

    pnlAnim = new QWidget(this);
    imComputer = new QLabel(pnlAnim);
    imComputer->setPixmap(ComputerPicture());
    imBinary = new QLabel(pnlAnim);
    // The label is fixed to one frame, 74 x 5, so each image DrawFrame cuts fills it exactly.
    imBinary->setFixedSize(StripWidth, StripHeight);
    imVEXA = new QLabel(pnlAnim);
    imVEXA->setPixmap(MasterPicture());
    imPalm = new QLabel(pnlAnim);
    imPalm->setPixmap(HandheldPicture());
    // The handheld and the master share the row, and ShowHandheld keeps exactly one of them
    // visible.
    imPalm->hide();
    auto* animLayout = new QHBoxLayout(pnlAnim);
    animLayout->setContentsMargins(0, 0, 0, 0);
    animLayout->addWidget(imComputer);
    animLayout->addWidget(imBinary, 0, Qt::AlignVCenter);
    animLayout->addWidget(imVEXA);
    animLayout->addWidget(imPalm);

    StopBtn = new QPushButton("&Abort transmission", this);
    StopBtn->setToolTip("Abort current transmission");
    StopBtn->setDefault(true);
    StopBtn->setAutoDefault(true);
    connect(StopBtn, &QPushButton::clicked, this, &TCommProgressDlg::StopBtnClick);

    AnimTimer = new QTimer(this);
    // The offset moves one column per tick and has 75 positions (0 to 74), so a full cycle takes
    // about 75 x 25 = 1875 ms.
    AnimTimer->setInterval(25);
    connect(AnimTimer, &QTimer::timeout, this, &TCommProgressDlg::AnimTimerTimer);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg, 0, Qt::AlignHCenter);
    layout->addWidget(Progress, 0, Qt::AlignHCenter);
    layout->addWidget(pnlAnim, 0, Qt::AlignHCenter);
    layout->addWidget(StopBtn, 0, Qt::AlignHCenter);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The pattern is 148 columns wide, twice the strip, so every offset from 0 to 74 yields a full
    // 74-column window. The first frame is drawn now so the strip is not empty before the timer's
    // first tick.
    animation_ = AnimationPattern(AnimationWidth, StripHeight);
    offset_ = 0;
    DrawFrame();
    SetupForm(this);
}

void TCommProgressDlg::SetOperation(const std::string& caption, bool sending)
{
    setWindowTitle(QString::fromStdString(caption));
    // The direction is only read on the next timer tick, so it can change while the animation
    // runs.
    sending_ = sending;
}

void TCommProgressDlg::SetMessage(const std::string& text)
{
    const QString line = QString::fromStdString(text);
    lblMsg->setText(line);
    // The label is set first, so listeners of OnMessage see the same text the dialog shows.
    emit OnMessage(line);
}

void TCommProgressDlg::ResetProgress()
{
    Progress->setValue(0);
}

void TCommProgressDlg::SetProgressMax(int max)
{
    Progress->setMaximum(max);
}

void TCommProgressDlg::StepProgress(int steps)
{
    // QProgressBar ignores values outside its range. Without the clamp, a bar at 95 of 100 stepped
    // by 10 would stay at 95 instead of showing 100.
    Progress->setValue(std::min(Progress->value() + steps, Progress->maximum()));
}

int TCommProgressDlg::NextAnimationOffset(int offset, bool sending)
{
    // Sending from 0 gives -1, which wraps to 74. Receiving from 74 gives 75, and 74 + 75 = 149 >
    // 148 wraps to 0. Offset 74 itself stays valid, since 74 + 74 = 148.
    if (sending) {
        --offset;
        if (offset < 0)
            offset = AnimationWidth - StripWidth;
    } else {
        ++offset;
        if (StripWidth + offset > AnimationWidth)
            offset = 0;
    }
    return offset;
}

void TCommProgressDlg::ShowHandheld(bool handheld)
{
    imPalm->setVisible(handheld);
    imVEXA->setVisible(!handheld);
}

void TCommProgressDlg::StopBtnClick()
{
    // The flag is set before the signal, so OnAbort listeners and later Aborted() calls already
    // see the abort.
    aborted_ = true;
    emit OnAbort();
    done(mrCancel);
}

bool TCommProgressDlg::Busy() const
{
    return running_ || TransferRuns();
}

int TCommProgressDlg::exec()
{
    if (running_)
        return mrCancel;
    running_ = true;
    // The guard clears running_ on every way out of the nested loop, so a later exec is accepted
    // again.
    const auto ended = qScopeGuard([this] { running_ = false; });
    return QDialog::exec();
}

void TCommProgressDlg::reject()
{
    // QDialog::reject would close with Rejected without setting aborted_ or emitting OnAbort.
    // Routing it here makes Esc and close indistinguishable from the button.
    StopBtnClick();
}

void TCommProgressDlg::TakePendingInput()
{
    // Outside a modal show, ownsWaits_ is empty and nothing is processed. Input then stays queued
    // instead of reaching other windows mid-transfer.
    if (ownsWaits_)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TCommProgressDlg::AnimTimerTimer()
{
    // The current offset is drawn before it advances, so each tick shows the position reached on
    // the previous one.
    DrawFrame();
    offset_ = NextAnimationOffset(offset_, sending_);
}

void TCommProgressDlg::DrawFrame()
{
    // Pixels exactly rgb(128,128,128), alpha ignored, take the palette's button colour. The
    // strip's background then matches the dialog face.
    QImage frame = animation_.copy(offset_, 0, StripWidth, StripHeight);
    const QRgb face = palette().color(QPalette::Button).rgb();
    const QRgb grey = qRgb(128, 128, 128);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) & 0xFFFFFF) == (grey & 0xFFFFFF))
                frame.setPixel(x, y, face);
    imBinary->setPixmap(QPixmap::fromImage(frame));
}

void TCommProgressDlg::showEvent(QShowEvent* event)
{
    // Cleared on every show, so an abort of an earlier operation is not reported for the next one.
    aborted_ = false;
    // The timer runs only while the window is visible; hideEvent stops it.
    AnimTimer->start();
    // Shown by the program (not back from a minimised state): modal, it
    // blocks every other window, so the waits may take the user's input.
    if (!event->spontaneous() && isModal())
        ownsWaits_.emplace();
    QDialog::showEvent(event);
}

void TCommProgressDlg::hideEvent(QHideEvent* event)
{
    // Stopping here keeps a hidden dialog from redrawing the strip every 25 ms.
    AnimTimer->stop();
    // Hidden by the program (an abort, the end of the operation): what the
    // user does from now on waits for the end of the wait under way.
    if (!event->spontaneous())
        ownsWaits_.reset();
    QDialog::hideEvent(event);
}

} // namespace vexa
