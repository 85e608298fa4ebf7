/*
 * Builds a fixed-geometry trace panel and wires it to a TComInterface and its port. Frame, retry
 * and baud signals update the value panels, and port signals flash lights that single-shot timers
 * switch off again. Counting state lives in TCommInfoCounter: Start, Stop, Wait and Reset drive it
 * together with the one-second Timer1, whose ticks become panel texts. SlideIn and SlideOut
 * animate the height against bottom_, the panel's lower edge, and the lights react only while
 * monitoring_ is set.
 */
#include "linkui/CommInfoDlg.h"

#include "desktop/LocaleDecimalSeparator.h"
#include "link/ComInterface.h"
#include "linkui/StatusLight.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

namespace vexa {

namespace {

constexpr int SlideMs = 250;
const char* const ZeroText = "0 ";

QLabel* MakeLabel(const QString& text, int x, int y, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLabel* MakeValuePanel(const QString& text, int y, QWidget* parent)
{
    auto* panel = new QLabel(text, parent);
    // Every value panel sits at x 95 and is 51 wide, so the unit label at x 150 falls just to its
    // right (95 + 51 = 146).
    panel->setGeometry(95, y, 51, 16);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return panel;
}

void MakeBevel(int y, QWidget* parent)
{
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(4, y, TCommInfoDlg::PanelWidth - 8, 2);
}

} // namespace

TCommInfoDlg::TCommInfoDlg(QWidget* parent, TClock clock)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), clock_(std::move(clock))
{
    // A null clock is replaced by the steady clock, so clock_ is always callable.
    if (!clock_)
        clock_ = [] { return std::chrono::steady_clock::now(); };
    setWindowTitle("Comm info");
    setFixedWidth(PanelWidth);

    QFont small("Small Fonts", 7);
    const struct {
        const char* caption;
        QColor lit;
        TStatusLight** light;
    } lights[] = {
        {"DSR", Qt::green, &lightDSR}, {"BR", Qt::red, &lightBR},   {"ER", Qt::red, &lightER},
        {"TX", Qt::green, &lightTX},   {"RX", Qt::green, &lightRX},
    };
    // Lights are 25 pixels apart starting at x 35, and each caption is centred on x + 6 above its
    // light. For example, a 20-pixel caption over the first light moves to 35 + 6 - 10 = 31.
    int x = 35;
    for (const auto& l : lights) {
        QLabel* caption = MakeLabel(l.caption, x, 4, this);
        caption->setFont(small);
        caption->adjustSize();
        caption->move(x + 6 - caption->width() / 2, 4);
        *l.light = new TStatusLight(l.lit, this);
        (*l.light)->move(x, 17);
        x += 25;
    }
    MakeBevel(36, this);

    const struct {
        const char* caption;
        const char* unit;
        QLabel** panel;
        const char* initial;
    } rows[] = {
        {"Baudrate:", "bps", &BaudRatePnl, "??? "}, {"Time elapsed:", "s", &TimePnl, ZeroText},
        {"Package count:", "", &PkgCnt, ZeroText},  {"Package rate:", "pps", &PkgRate, ZeroText},
        {"Error count:", "", &ErrCnt, ZeroText},
    };
    // Rows start at y 44 and are 22 apart, so the fifth row is at 132 and ends before the bevel at
    // 156. Each caption sits one pixel below its panel.
    int y = 44;
    for (const auto& r : rows) {
        MakeLabel(r.caption, 8, y + 1, this);
        *r.panel = MakeValuePanel(r.initial, y, this);
        // A row with an empty unit gets no unit label.
        if (*r.unit)
            MakeLabel(r.unit, 150, y + 1, this);
        y += 22;
    }
    MakeBevel(156, this);
    cbAuto = new QCheckBox("&Automatic control", this);
    cbAuto->setChecked(true);
    cbAuto->setGeometry(8, 162, 165, 20);
    MakeBevel(186, this);

    btnStart = new QPushButton("&Start", this);
    btnStop = new QPushButton("Sto&p", this);
    btnWait = new QPushButton("&Wait", this);
    btnReset = new QPushButton("&Reset", this);
    btnStart->setGeometry(8, 194, 80, 24);
    btnStop->setGeometry(93, 194, 80, 24);
    btnWait->setGeometry(8, 222, 80, 24);
    btnReset->setGeometry(93, 222, 80, 24);
    connect(btnStart, &QPushButton::clicked, this, &TCommInfoDlg::Start);
    connect(btnStop, &QPushButton::clicked, this, &TCommInfoDlg::Stop);
    connect(btnWait, &QPushButton::clicked, this, &TCommInfoDlg::Wait);
    connect(btnReset, &QPushButton::clicked, this, &TCommInfoDlg::Reset);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TCommInfoDlg::Timer1Timer);

    // Each flashing light has its own off timer.
    rxOff_ = MakeOffTimer(lightRX);
    txOff_ = MakeOffTimer(lightTX);
    erOff_ = MakeOffTimer(lightER);
    brOff_ = MakeOffTimer(lightBR);

    slide_ = new QVariantAnimation(this);
    slide_->setDuration(SlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { SetHeight(value.toInt()); });

    // The panel starts at height zero; SetHeight shows it once the slide gives it a positive
    // height.
    resize(PanelWidth, 0);
}

void TCommInfoDlg::SetLink(TComInterface* link)
{
    // Every connection from the old link and its port to this panel is dropped first, so the panel
    // is never fed by two links.
    if (link_) {
        disconnect(link_, nullptr, this, nullptr);
        disconnect(&link_->Port(), nullptr, this, nullptr);
    }
    link_ = link;
    if (!link_)
        return;
    // Frames are connected only while followed; SetFramesFollowed handles later changes.
    if (framesFollowed_)
        connect(link_, &TComInterface::OnPackage, this, &TCommInfoDlg::FrameCounted);
    connect(link_, &TComInterface::OnRetry, this, &TCommInfoDlg::RetryCountChanged);
    connect(link_, &TComInterface::OnBaudChanged, this, &TCommInfoDlg::BaudRateChanged);
    connect(&link_->Port(), &TLinkPort::BytesWritten, this, &TCommInfoDlg::BytesWritten);
    connect(&link_->Port(), &TLinkPort::LineError, this, &TCommInfoDlg::LineError);
    connect(&link_->Port(), &TLinkPort::LineBreak, this, &TCommInfoDlg::LineBreak);
    connect(&link_->Port(), &TLinkPort::DsrChanged, this, &TCommInfoDlg::DsrChanged);
    // The DSR light takes the port's current state at once, though it stays dark unless
    // monitoring.
    DsrChanged(link_->Port().Dsr());
}

void TCommInfoDlg::SetFramesFollowed(bool followed)
{
    // Repeating the current setting does nothing. With no link only the flag changes, and SetLink
    // applies it when a link arrives.
    if (followed == framesFollowed_)
        return;
    framesFollowed_ = followed;
    if (!link_)
        return;
    if (followed)
        connect(link_, &TComInterface::OnPackage, this, &TCommInfoDlg::FrameCounted, Qt::UniqueConnection);
    else
        disconnect(link_, &TComInterface::OnPackage, this, &TCommInfoDlg::FrameCounted);
}

void TCommInfoDlg::Start()
{
    // The counter starts at the current time, and the one-second tick begins.
    counter_.Start(clock_());
    Timer1->start();
}

void TCommInfoDlg::Stop()
{
    counter_.Stop();
    Timer1->stop();
}

void TCommInfoDlg::Wait()
{
    // Wait halts the tick like Stop, but only a waiting count is restarted by the next frame (see
    // FrameCounted).
    counter_.Wait();
    Timer1->stop();
}

void TCommInfoDlg::Reset()
{
    // Stops first, clears the link's counters, then restarts the counter at now and zeroes every
    // value panel except the baud rate.
    Stop();
    if (link_)
        link_->ResetCounters();
    counter_.Reset(clock_());
    for (QLabel* panel : {TimePnl, PkgCnt, ErrCnt, PkgRate})
        panel->setText(ZeroText);
}

void TCommInfoDlg::AutoStop()
{
    // The Auto variants act only while "Automatic control" is checked; otherwise the calls from
    // transfers do nothing.
    if (cbAuto->isChecked())
        Stop();
}

void TCommInfoDlg::AutoWait()
{
    if (cbAuto->isChecked())
        Wait();
}

void TCommInfoDlg::AutoReset()
{
    if (cbAuto->isChecked())
        Reset();
}

void TCommInfoDlg::Timer1Timer()
{
    // With no link the frame count is taken as 0. The frame text is always written, while the time
    // and rate panels keep their old text when the counter returns none.
    const TCommInfoCounter::TTexts texts =
        counter_.Tick(clock_(), link_ ? link_->FrameCount() : 0, LocaleDecimalSeparator());
    PkgCnt->setText(QString::fromStdString(texts.Frames));
    if (texts.Time)
        TimePnl->setText(QString::fromStdString(*texts.Time));
    if (texts.Rate)
        PkgRate->setText(QString::fromStdString(*texts.Rate));
}

void TCommInfoDlg::FrameCounted(uint32_t)
{
    // A frame during a wait restarts counting through Start, which also restarts the tick.
    if (counter_.Waiting())
        Start();
    if (monitoring_)
        FlashLight(lightRX, rxOff_, ReceiveLightMs);
}

void TCommInfoDlg::RetryCountChanged(uint32_t count)
{
    ErrCnt->setText(QString::fromStdString(TCommInfoCounter::PanelText(std::to_string(count))));
}

void TCommInfoDlg::BaudRateChanged(int32_t rate)
{
    BaudRatePnl->setText(QString::fromStdString(TCommInfoCounter::PanelText(std::to_string(rate))));
}

void TCommInfoDlg::ShowBaudRate()
{
    // Without a link nothing changes; otherwise the link's current rate is shown as if it had just
    // changed.
    if (link_)
        BaudRateChanged(link_->GetBaudRate());
}

void TCommInfoDlg::BytesWritten(qint64)
{
    if (monitoring_)
        FlashLight(lightTX, txOff_, ReceiveLightMs);
}

void TCommInfoDlg::LineError()
{
    if (monitoring_)
        FlashLight(lightER, erOff_, ErrorLightMs);
}

void TCommInfoDlg::LineBreak()
{
    if (monitoring_)
        FlashLight(lightBR, brOff_, ErrorLightMs);
}

void TCommInfoDlg::DsrChanged(bool on)
{
    // DSR is lit only while monitoring and with the line on. A change while the panel is hidden
    // leaves it dark, and SlideIn reads it again on arrival.
    lightDSR->SetLit(monitoring_ && on);
}

QTimer* TCommInfoDlg::MakeOffTimer(TStatusLight* light)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // The slot runs with the light as its context, so the connection ends if the light is
    // destroyed first.
    connect(timer, &QTimer::timeout, light, [light] { light->SetLit(false); });
    return timer;
}

void TCommInfoDlg::FlashLight(TStatusLight* light, QTimer* offTimer, int milliseconds)
{
    light->SetLit(true);
    // start restarts a running timer, so repeated events keep the light lit for a full period
    // after the last one.
    offTimer->start(milliseconds);
}

bool TCommInfoDlg::Sliding() const
{
    return slide_->state() == QAbstractAnimation::Running;
}

void TCommInfoDlg::SetHeight(int height)
{
    // The bottom edge stays at bottom_, so the panel grows upward. For example, with bottom_ 700
    // and height 100 its top is at 600.
    setGeometry(x(), bottom_ - height, PanelWidth, height);
    // The first positive height shows the hidden widget. Height 0 does not hide it; SlideOut's
    // finished handler does.
    if (height > 0 && !isVisible())
        show();
    repaint();
}

void TCommInfoDlg::SlideIn(const QRect& mainWindow)
{
    // The panel sits 6 pixels in from the window's right edge, with its bottom 26 pixels above the
    // window's bottom. For example, a window at x 0 and 800 wide puts the panel's left edge at 800
    // - 181 - 6 = 613.
    const int left = mainWindow.left() + mainWindow.width() - PanelWidth - 6;
    bottom_ = mainWindow.top() + mainWindow.height() - 26;
    move(left, y());
    slide_->stop();
    // Any running slide is stopped and its finished handler dropped, so an earlier SlideOut cannot
    // hide the panel after this call.
    disconnect(slide_, &QVariantAnimation::finished, this, nullptr);
    auto arrived = [this] {
        // The last step lands one pixel lower, just on the status bar.
        setGeometry(x(), bottom_ - PanelHeight + 1, PanelWidth, PanelHeight);
        shown_ = true;
        monitoring_ = true;
        if (link_)
            DsrChanged(link_->Port().Dsr());
        ShowBaudRate();
    };
    // A panel that is already shown jumps to its place without animation.
    if (shown_) {
        arrived();
        return;
    }
    connect(slide_, &QVariantAnimation::finished, this, arrived);
    // The slide starts from the current height, so a slide in that interrupts another continues
    // from where the first stopped.
    slide_->setStartValue(height());
    slide_->setEndValue(PanelHeight);
    slide_->start();
}

void TCommInfoDlg::SlideOut()
{
    // Monitoring ends and every light goes out before the slide starts.
    monitoring_ = false;
    for (TStatusLight* light : {lightDSR, lightBR, lightER, lightTX, lightRX})
        light->SetLit(false);
    slide_->stop();
    disconnect(slide_, &QVariantAnimation::finished, this, nullptr);
    // bottom_ is taken from the current geometry, so a dragged panel slides down to its own lower
    // edge.
    bottom_ = y() + height();
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        shown_ = false;
        hide();
    });
    slide_->setStartValue(height());
    slide_->setEndValue(0);
    slide_->start();
}

void TCommInfoDlg::mousePressEvent(QMouseEvent* event)
{
    // buttons() is compared as a whole set, so a press with both buttons held neither slides the
    // panel out nor starts a drag.
    if (event->buttons() == Qt::RightButton) {
        SlideOut();
    } else if (event->buttons() == Qt::LeftButton) {
        dragging_ = true;
        dragOrigin_ = event->position().toPoint();
    }
}

void TCommInfoDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // The position is relative to the widget, which moves with each step, so the offset from the
    // press point is applied step by step. bottom_ moves along so later slides keep the new place.
    const QPoint offset = event->position().toPoint() - dragOrigin_;
    move(pos() + offset);
    bottom_ += offset.y();
}

void TCommInfoDlg::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

} // namespace vexa
