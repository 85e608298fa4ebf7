/*
 * Runs the Navigator tool window: a scroll area around a canvas that holds a centre label for one
 * channel, a column of labels for the channels it reads and a column for the channels that read
 * it. ShowChannel rebuilds the labels, ApplyLayout places them through LayoutNavigator and sizes
 * the canvas, and PaintCanvas draws lines and counts between them. Labels keep channel ids in
 * their "Tag" property, and every paint resolves them again through the current application. A
 * press on a side label runs JumpTo; a double click on the centre opens the channel editor. Place
 * and size are read from QSettings at construction and written on hide.
 */
#include "editors/NavigatorForm.h"

#include "desktop/FormHelpers.h"
#include "desktop/TextShortening.h"
#include "desktop/WaitProcessingMessages.h"
#include "editors/NavigatorHost.h"
#include "editors/NavigatorLinks.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/UserInteraction.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa {

namespace {

// Width and height are stored as "NavForm/Width" and "NavForm/Height"; firstPlace_ reads and
// writes its place under the same section.
const QString SettingsSection = QStringLiteral("NavForm");
// Colour picks InternalColour for channels whose IsInternal is true and PinColour for the rest.
const QColor PinColour(0, 128, 128);
const QColor InternalColour(128, 128, 128);
// StubLength is the short line on a side label's outer edge when that channel has inputs or users
// of its own; CountGap is the space between that edge and the count text; LoopRadius is the
// self-loop arc's radius.
constexpr int StubLength = 15;
constexpr int CountGap = 20;
constexpr int LoopRadius = 40;
// Passed to WaitProcessingMessages between the frames of a jump.
constexpr int TravelWait = 20;

// The navigator's drawing surface inside the scroll box.
class TNavigatorCanvas : public QWidget {
public:
    // The canvas holds no state of its own; painting goes back to the form, so any call to
    // canvas_->update() redraws from the form's labels and travelFrame_.
    TNavigatorCanvas(TNavigatorForm* form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_->PaintCanvas(painter);
    }

private:
    TNavigatorForm* form_;
};

void Colour(QLabel* label, const TChannel& channel)
{
    const QColor back = channel.IsInternal() ? InternalColour : PinColour;
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: white; border: 1px solid black; }")
                             .arg(back.name()));
}

QRect ToQRect(const TNavRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }
TNavRect ToNavRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

QString Fit(const QLabel* label, const std::string& text, int width)
{
    // Fits text into 4 pixels less than the given width, leaving room for the label's 1-pixel
    // border on each side.
    return FitTextToWidth(QString::fromStdString(text), QFontMetrics(label->font()), width - 4);
}

// Integer halving: top 10, height 15 gives 17.
int MiddleY(const QRect& r) { return r.top() + r.height() / 2; }

} // namespace

TNavigatorForm::TNavigatorForm(TNavigatorHost& host, QWidget* owner, bool alwaysOnTop)
    : QWidget(alwaysOnTop ? owner : nullptr, Qt::Tool), host_(host)
{
    setObjectName(QStringLiteral("NavForm"));
    setWindowTitle(QStringLiteral("Navigator"));
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("Scroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    canvas_ = new TNavigatorCanvas(this, scroller_);
    canvas_->setObjectName(QStringLiteral("Canvas"));
    scroller_->setWidget(canvas_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);

    SetupForm(this);
    // Every label size comes from h_: the centre label is 10 h_ wide and side labels 8 h_.
    h_ = NavigatorLabelHeight(QFontMetrics(font()).height());
    stCenter = new QLabel(canvas_);
    stCenter->setObjectName(QStringLiteral("stCenter"));
    stCenter->setAlignment(Qt::AlignCenter);
    stCenter->resize(10 * h_, h_);
    // The filter catches the centre label's double clicks; MakeSideLabel installs it on side
    // labels for presses.
    stCenter->installEventFilter(this);
    stCenter->hide();

    QSettings& settings = host_.Settings();
    firstPlace_.ReadStored(settings, SettingsSection, *this);
    // Without a stored width the users' column is in view, whatever the font.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * scroller_->frameWidth();
    resize(settings.value(SettingsSection + QStringLiteral("/Width"), NavigatorDefaultWidth(h_, scrollBar)).toInt(),
           settings.value(SettingsSection + QStringLiteral("/Height"), 300).toInt());
    // Until ready_ is set, resizeEvent does not lay out, so the resize calls above run before any
    // labels exist.
    ready_ = true;
}

TNavigatorForm::~TNavigatorForm() = default;

TChannel* TNavigatorForm::ResolveChannel() const
{
    TApplInfo* appl = CurrentApplInfo();
    // With no application or no stored id the result is null; an id no longer found in the
    // application also gives null.
    return appl && channelId_ != NoChannelId ? appl->FindChannel(channelId_) : nullptr;
}

void TNavigatorForm::FreeLabels()
{
    // Labels are children of canvas_; deleting them removes them from the canvas at once.
    for (QLabel* label : inputLabels_)
        delete label;
    for (QLabel* label : userLabels_)
        delete label;
    inputLabels_.clear();
    userLabels_.clear();
}

QLabel* TNavigatorForm::MakeSideLabel(const TChannel& channel)
{
    auto* label = new QLabel(canvas_);
    const int width = 8 * h_;
    label->resize(width, h_);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    label->setText(Fit(label, channel.GetDisplayName(), width));
    label->setToolTip(QString::fromStdString(channel.GetLocationText()));
    label->setProperty("Tag", static_cast<qlonglong>(channel.GetId()));
    Colour(label, channel);
    label->installEventFilter(this);
    label->show();
    return label;
}

void TNavigatorForm::ShowChannel(TChannel* channel)
{
    // While hidden nothing is rebuilt; showEvent calls this again with the host's current channel.
    if (!isVisible())
        return;
    BusyScope busy;
    // Cleared during the rebuild so resizeEvent cannot lay out label lists that are only half
    // filled.
    ready_ = false;
    FreeLabels();
    // Clears any travel frame left over from an interrupted jump.
    travelFrame_.reset();
    channelId_ = channel ? channel->GetId() : NoChannelId;
    TApplInfo* appl = CurrentApplInfo();
    // Keeps only the id and finds the channel again through the application, so a channel that is
    // not there gives the empty view.
    channel = ResolveChannel();
    if (!channel || !appl) {
        setWindowTitle(QStringLiteral("No channel selected"));
        stCenter->clear();
        stCenter->setToolTip(QString());
        stCenter->hide();
    } else {
        UpdateCaption();
        stCenter->setToolTip(QString::fromStdString(channel->GetLocationText()));
        Colour(stCenter, *channel);
        stCenter->show();
        // The labels keep the channels' ids, never the channels.
        for (TChannel* input : CollectInputs(*appl, *channel))
            inputLabels_.push_back(MakeSideLabel(*input));
        for (TChannel* user : CollectUsers(*appl, *channel))
            userLabels_.push_back(MakeSideLabel(*user));
    }
    ready_ = true;
    ApplyLayout();
    const int client = scroller_->viewport()->height();
    // NavigatorScrollPosition chooses the starting scroll offset from canvas height, viewport
    // height and h_.
    scroller_->verticalScrollBar()->setValue(NavigatorScrollPosition(canvas_->height(), client, h_));
    canvas_->update();
}

void TNavigatorForm::UpdateCaption()
{
    TChannel* channel = ResolveChannel();
    if (!channel)
        return;
    setWindowTitle(QString::fromStdString(channel->GetDisplayName() + " - " + channel->GetLocationText()));
    stCenter->setText(Fit(stCenter, channel->GetDisplayName(), stCenter->width()));
}

void TNavigatorForm::ApplyLayout()
{
    const QSize client = scroller_->viewport()->size();
    const TNavigatorLayout layout = LayoutNavigator(client.width(), client.height(), h_,
                                                    static_cast<int>(inputLabels_.size()),
                                                    static_cast<int>(userLabels_.size()));
    stCenter->setGeometry(ToQRect(layout.Centre));
    for (size_t i = 0; i < inputLabels_.size(); ++i)
        inputLabels_[i]->setGeometry(ToQRect(layout.Inputs[i]));
    for (size_t i = 0; i < userLabels_.size(); ++i)
        userLabels_[i]->setGeometry(ToQRect(layout.Users[i]));
    // The scroll range holds every label and reaches past the right column.
    int right = layout.ScrollPanel.Right();
    int bottom = layout.ScrollPanel.Bottom();
    for (const auto* column : {&layout.Inputs, &layout.Users})
        for (const TNavRect& r : *column)
            bottom = std::max(bottom, r.Bottom());
    bottom = std::max(bottom, layout.Centre.Bottom());
    right = std::max(right, layout.Centre.Right());
    canvas_->resize(std::max(client.width(), right), std::max(client.height(), bottom));
}

void TNavigatorForm::PaintCanvas(QPainter& painter)
{
    painter.fillRect(canvas_->rect(), palette().color(QPalette::Button));
    painter.setPen(Qt::black);
    TApplInfo* appl = CurrentApplInfo();
    TChannel* channel = ResolveChannel();
    if (appl && channel) {
        const QRect centre = stCenter->geometry();
        const QFontMetrics metrics(painter.font());
        for (QLabel* label : inputLabels_) {
            // Each label's channel is looked up by its Tag id; a channel that has gone is skipped
            // rather than drawn.
            const TChannel* input = appl->FindChannel(static_cast<TChannelId>(label->property("Tag").toLongLong()));
            if (!input)
                continue;
            const QRect r = label->geometry();
            // The input's own inputs are counted: a non-zero count is drawn CountGap left of the
            // label, with a stub showing the chain goes on.
            const size_t count = CollectInputs(*appl, *input).size();
            if (count > 0) {
                const QString text = QString::number(count);
                const int right = r.left() - CountGap;
                painter.drawText(QRect(right - metrics.horizontalAdvance(text), r.top(),
                                       metrics.horizontalAdvance(text), r.height()),
                                 Qt::AlignRight | Qt::AlignTop, text);
                painter.drawLine(r.left() - StubLength, MiddleY(r), r.left(), MiddleY(r));
            }
            // The line is red when the input's sort key is greater than the centre channel's,
            // black otherwise.
            painter.setPen(input->GetSortKey() > channel->GetSortKey() ? Qt::red : Qt::black);
            painter.drawLine(r.right() + 1, MiddleY(r), centre.left(), MiddleY(centre));
            painter.setPen(Qt::black);
        }
        // A channel that uses itself gets a half circle over the centre label's top middle (0 to
        // 180 x 16, Qt's sixteenths of a degree) with two short strokes at its left end as an
        // arrowhead.
        if (channel->UsesChannel(channel->GetId())) {
            const int x = centre.left() + centre.width() / 2;
            const int y = centre.top();
            painter.drawArc(QRect(x - LoopRadius, y - LoopRadius, 2 * LoopRadius, 2 * LoopRadius), 0, 180 * 16);
            painter.drawLine(x - 44, y - 4, x - 40, y);
            painter.drawLine(x - 40, y, x - 35, y - 5);
        }
        for (QLabel* label : userLabels_) {
            const TChannel* user = appl->FindChannel(static_cast<TChannelId>(label->property("Tag").toLongLong()));
            if (!user)
                continue;
            const QRect r = label->geometry();
            // Mirrors the inputs on the right: the user's own user count goes CountGap right of
            // the label, and the line is red when the user sorts before the centre.
            const size_t count = CollectUsers(*appl, *user).size();
            if (count > 0) {
                const QString text = QString::number(count);
                painter.drawText(QRect(r.right() + 1 + CountGap, r.top(), metrics.horizontalAdvance(text),
                                       r.height()),
                                 Qt::AlignLeft | Qt::AlignTop, text);
                painter.drawLine(r.right() + 1, MiddleY(r), r.right() + 1 + StubLength, MiddleY(r));
            }
            painter.setPen(user->GetSortKey() < channel->GetSortKey() ? Qt::red : Qt::black);
            painter.drawLine(centre.right() + 1, MiddleY(centre), r.left(), MiddleY(r));
            painter.setPen(Qt::black);
        }
    }
    if (travelFrame_) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the 1-pixel outline stays inside the frame's rectangle.
        painter.drawRect(ToQRect(*travelFrame_).adjusted(0, 0, -1, -1));
    }
}

void TNavigatorForm::JumpTo(QLabel* label)
{
    // The label may go during the waits (a hide or a rebuild): take what the
    // travel needs from it first.
    const auto id = static_cast<TChannelId>(label->property("Tag").toLongLong());
    const TNavRect start = ToNavRect(label->geometry());
    const TNavRect centre = ToNavRect(stCenter->geometry());
    // QPointer becomes null if the form is destroyed while WaitProcessingMessages runs events.
    QPointer<TNavigatorForm> self(this);
    for (const TNavRect& frame : TravelFrames(start, centre)) {
        travelFrame_ = frame;
        canvas_->update();
        WaitProcessingMessages(TravelWait);
        // A destroyed form stops the jump at once, without touching members or asking the host.
        if (!self)
            return;
        travelFrame_.reset();
        canvas_->update();
    }
    // Uses the id saved before the waits, since the label itself may already be gone.
    host_.GoToChannel(id);
}

void TNavigatorForm::stCenterDblClick()
{
    // Rebuilds around the current channel first, then asks the host for the channel editor.
    ShowChannel(ResolveChannel());
    host_.ShowChannelEditor();
}

bool TNavigatorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stCenter && event->type() == QEvent::MouseButtonDblClick) {
        stCenterDblClick();
        return true;
    }
    // Only presses on labels in either side list jump; the press is consumed so nothing else
    // handles it.
    if (watched != stCenter && event->type() == QEvent::MouseButtonPress) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && (std::find(inputLabels_.begin(), inputLabels_.end(), label) != inputLabels_.end() ||
                      std::find(userLabels_.begin(), userLabels_.end(), label) != userLabels_.end())) {
            JumpTo(label);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TNavigatorForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // firstPlace_ sets the window's place for this showing before the labels are built.
    firstPlace_.Apply(*this);
    host_.SetNavigatorButtonHint(QStringLiteral("Hide navigator"));
    ShowChannel(host_.GetCurrentChannel());
}

void TNavigatorForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    host_.SetNavigatorButtonHint(QStringLiteral("Show navigator"));
    // Place and size are written only when firstPlace_ reports a place; otherwise only the button
    // hint changes.
    if (!firstPlace_.HasPlace())
        return;
    QSettings& settings = host_.Settings();
    firstPlace_.WriteStored(settings, SettingsSection, *this);
    settings.setValue(SettingsSection + QStringLiteral("/Width"), width());
    settings.setValue(SettingsSection + QStringLiteral("/Height"), height());
}

void TNavigatorForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Lays out again only when visible and not in the middle of a ShowChannel rebuild.
    if (isVisible() && ready_) {
        ApplyLayout();
        canvas_->update();
    }
}

void TNavigatorForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TNavigatorForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Tells the host only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        host_.ToolWindowActivated(NavigatorToolWindow);
}

} // namespace vexa
