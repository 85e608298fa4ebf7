/*
 * Draws the status bar's five panels side by side and turns pointer moves and presses into hints
 * and signals through the StatusBarColumns functions. Setters store state and call update; the
 * online and simulator setters also run FollowState, so a hint window already up under the pointer
 * shows the new text. hintX_ holds the pointer's last column, or -1 after the pointer leaves, and
 * ShowHintAt keeps the tool tip and status tip equal to the hint there. The application panel's
 * content is fetched from a callback each time it is painted or hinted.
 */
#include "tool/StatusPanels.h"

#include "desktop/TextShortening.h"
#include "tool/StatusPictures.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QToolTip>

#include <algorithm>

namespace vexa {

namespace {

// Lime fills the lamp while online; Navy fills the progress part of a centred message.
const QColor Lime(0, 255, 0);
const QColor Navy(0, 0, 128);

} // namespace

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    // Mouse tracking delivers moves with no button held, so the hint follows the pointer.
    setMouseTracking(true);
}

void TStatusPanels::SetMessage(const QString& text)
{
    message_ = text;
    update();
}

void TStatusPanels::SetMessageCentred(bool centred)
{
    messageCentred_ = centred;
    update();
}

void TStatusPanels::SetStatusProgress(int percent)
{
    // Out-of-range values are clamped: 150 becomes 100 and -5 becomes 0.
    statusProgress_ = std::clamp(percent, 0, 100);
    update();
}

void TStatusPanels::SetApplicationSource(std::function<TApplicationPanel()> source)
{
    applicationSource_ = std::move(source);
    update();
}

TApplicationPanel TStatusPanels::Application() const
{
    // Without a source a default-constructed panel is returned.
    return applicationSource_ ? applicationSource_() : TApplicationPanel{};
}

void TStatusPanels::SetSimulatorConnected(bool connected)
{
    simulatorConnected_ = connected;
    update();
    // The simulator hint depends on the connected flag, so a hint under the pointer is refreshed.
    FollowState();
}

void TStatusPanels::SetSimulatorLinkRefused(const QString& reason)
{
    simulatorLinkRefused_ = reason;
    update();
}

void TStatusPanels::SetSimulatorLedHidden(bool hidden)
{
    simulatorLedHidden_ = hidden;
    update();
}

void TStatusPanels::SetOnline(bool online)
{
    online_ = online;
    update();
    FollowState();
}

void TStatusPanels::SetLinkStatus(const QString& text)
{
    linkStatus_ = text;
    update();
}

void TStatusPanels::SetWidths(TStatusPanelWidths widths)
{
    widths_ = widths;
    update();
}

TStatusBarFacts TStatusPanels::Facts() const
{
    const TApplicationPanel application = Application();
    // Brace order must match TStatusBarFacts' field order: empty, hasCode, connected, online,
    // refusal reason.
    return {application.empty, application.hasCode, simulatorConnected_, online_, simulatorLinkRefused_};
}

QRect TStatusPanels::PanelRect(TStatusPanel panel) const
{
    // Indexed by the enum's position: Message 0, Application 1, Simulator 2, LinkLamp 3. With the
    // defaults the simulator rectangle is left 300, width 28.
    const int widths[] = {widths_.message, widths_.application, SimulatorPanelWidth, LinkLampWidth};
    int left = 0;
    for (int index = 0; index < 4; ++index) {
        if (static_cast<int>(panel) == index)
            return {left, 0, widths[index], height()};
        left += widths[index];
    }
    // LinkStatus (index 4) matches no entry and takes the rest of the width, or 0 when the bar is
    // narrower than the four panels.
    return {left, 0, std::max(0, width() - left), height()};
}

void TStatusPanels::mousePressEvent(QMouseEvent* event)
{
    // Double clicks never reach here (mouseDoubleClickEvent accepts them), so the flag is always
    // false.
    switch (StatusBarClickAt(event->position().toPoint().x(), event->button(), event->modifiers(), false, widths_,
                             Facts())) {
    case TStatusBarClick::SimulatorNotice:
        emit SimulatorFieldClicked();
        return;
    case TStatusBarClick::ToggleCommInfo:
        emit LinkPanelsRightClicked();
        return;
    case TStatusBarClick::ToggleLinkPort:
        emit LinkLampClicked();
        return;
    case TStatusBarClick::None:
        break;
    }
    // Presses that do nothing go to the base class.
    QWidget::mousePressEvent(event);
}

// QWidget's default double-click handler calls mousePressEvent, which would toggle the port or
// trace panel a second time; accepting without that stops it.
void TStatusPanels::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void TStatusPanels::mouseMoveEvent(QMouseEvent* event)
{
    ShowHintAt(event->position().toPoint().x());
    QWidget::mouseMoveEvent(event);
}

void TStatusPanels::leaveEvent(QEvent* event)
{
    // -1 stops FollowState and paintEvent from refreshing a hint for a pointer that is gone.
    hintX_ = -1;
    QWidget::leaveEvent(event);
}

void TStatusPanels::FollowState()
{
    if (hintX_ < 0)
        return;
    const QString before = statusTip();
    ShowHintAt(hintX_);
    // A hint window that shows the old hint shows the new one.
    if (statusTip() == before || !QToolTip::isVisible())
        return;
    if (statusTip().isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), statusTip(), this, PanelRect(StatusPanelAt(hintX_, widths_)));
}

void TStatusPanels::ShowHintAt(int x)
{
    hintX_ = x;
    const QString hint = HintAt(x);
    // An unchanged hint sends no second status tip event.
    if (hint == statusTip())
        return;
    setStatusTip(hint);
    setToolTip(hint);
    // The program's current hint changed: the message panel shows it.
    QStatusTipEvent tip(hint);
    QCoreApplication::sendEvent(this, &tip);
}

bool TStatusPanels::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int x = help->pos().x();
        // Also records x in hintX_, so later state changes refresh this hint.
        ShowHintAt(x);
        const QString hint = HintAt(x);
        if (hint.isEmpty()) {
            QToolTip::hideText();
            // An empty hint (the message panel) hides any hint window; the event still counts as
            // handled.
            event->ignore();
        } else {
            // The hint window goes when the pointer leaves the panel, so the
            // next panel's hint comes up in its place.
            QToolTip::showText(help->globalPos(), hint, this, PanelRect(StatusPanelAt(x, widths_)));
        }
        // Returning true keeps the base class from showing the widget's tool tip as well.
        return true;
    }
    return QWidget::event(event);
}

QSize TStatusPanels::sizeHint() const
{
    const int pictureHeight = std::max(LockPicture(true).height(), LinkPicture(true).height());
    // Width is the two resizable panels plus 100; height fits the taller of one text line and the
    // pictures, plus 4 pixels.
    return {widths_.message + widths_.application + 100, std::max(fontMetrics().height(), pictureHeight) + 4};
}

void TStatusPanels::paintEvent(QPaintEvent*)
{
    // What the panels show may have changed since the pointer came: its hint
    // follows once the paint is done.
    if (hintX_ >= 0 && HintAt(hintX_) != statusTip())
        QMetaObject::invokeMethod(this, &TStatusPanels::FollowState, Qt::QueuedConnection);
    QPainter painter(this);
    const int height = this->height();
    const QColor face = palette().color(QPalette::Button);
    const QColor edge = palette().color(QPalette::Mid);
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().color(QPalette::WindowText));
    // Texts stand one pixel below the top of their panel.
    auto textArea = [&](const QRect& area, int indent) {
        // The text rectangle starts indent pixels in, one pixel down, and is never narrower than
        // zero.
        return QRect(area.left() + indent, area.top() + 1, std::max(0, area.width() - indent), height - 1);
    };

    const QRect message = PanelRect(TStatusPanel::Message);
    painter.fillRect(message, face);
    if (messageCentred_) {
        // Only a centred message shows progress: a 100-pixel panel at 37 percent gets 37 Navy
        // pixels from the left.
        painter.fillRect(QRect(message.left(), message.top(), message.width() * statusProgress_ / 100, height), Navy);
        // Two pixels narrower than the panel, so the text does not touch the separator line.
        const QString fitted = FitTextToWidth(message_, metrics, message.width() - 2);
        painter.drawText(textArea(message, 0), Qt::AlignHCenter | Qt::AlignVCenter, fitted);
    } else {
        const QString fitted = FitTextToWidth(message_, metrics, message.width() - 2);
        painter.drawText(textArea(message, 2), Qt::AlignLeft | Qt::AlignVCenter, fitted);
    }

    const QRect application = PanelRect(TStatusPanel::Application);
    // An empty application panel is not filled or drawn on at all.
    if (const TApplicationPanel content = Application(); !content.empty) {
        painter.fillRect(application, face);
        const QImage& lock = LockPicture(content.hasCode);
        // The lock is centred in the height below the top pixel, never above it when the picture
        // is taller than the bar.
        painter.drawImage(application.left() + 2, application.top() + 1 + std::max(0, (height - 2 - lock.height()) / 2),
                          lock);
        // The description starts 4 pixels past the lock's width.
        const int indent = lock.width() + 4;
        const QString fitted = FitTextToWidth(content.text, metrics, application.width() - indent);
        painter.drawText(textArea(application, indent), Qt::AlignLeft | Qt::AlignVCenter, fitted);
    }

    const QRect simulator = PanelRect(TStatusPanel::Simulator);
    painter.fillRect(simulator, face);
    // A refusal shows the cross whatever the LED setting; a hidden LED leaves the simulator panel
    // plain.
    if (!simulatorLinkRefused_.isEmpty()) {
        // A red cross: no link can come about in this run.
        const QRect mark = simulator.adjusted(6, 4, -6, -4);
        const int side = std::min(mark.width(), mark.height());
        // A square cross of the smaller side, centred in the panel after an inset of 6 pixels at
        // the sides and 4 at top and bottom.
        const QRect cross(mark.center().x() - side / 2, mark.center().y() - side / 2, side, side);
        painter.save();
        painter.setPen(QPen(QColor(Qt::red), 2));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
        painter.restore();
    } else if (!simulatorLedHidden_) {
        const QImage& link = LinkPicture(simulatorConnected_);
        painter.drawImage(simulator.left() + 2, simulator.top() + 1 + std::max(0, (height - 2 - link.height()) / 2),
                          link);
    }

    const QRect lamp = PanelRect(TStatusPanel::LinkLamp);
    // Inset by one pixel on each side, so a border shows around the green or red lamp.
    painter.fillRect(lamp.adjusted(1, 1, -1, -1), online_ ? Lime : QColor(Qt::red));

    const QRect status = PanelRect(TStatusPanel::LinkStatus);
    painter.fillRect(status, face);
    // The link status is not shortened; the clip keeps long text inside its panel.
    painter.setClipRect(status);
    painter.drawText(textArea(status, 2), Qt::AlignLeft | Qt::AlignVCenter, linkStatus_);
    painter.setClipping(false);

    painter.setPen(edge);
    // A separator at the right edge of each of the first four panels, leaving 2 pixels clear at
    // the top and 3 at the bottom.
    for (const QRect& area : {message, application, simulator, lamp})
        painter.drawLine(area.right(), 2, area.right(), height - 3);
}

} // namespace vexa
