#include "tool/StatusPanels.h"

#include "model/Numbers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vexa {

TStatusPanelWidths StatusPanelWidthsFor(int windowWidth)
{
    if (windowWidth > 600)
        return {windowWidth - 504, 192};
    const int rest = windowWidth - 119;
    return {static_cast<int>(RoundHalfEven(rest * 0.2)), static_cast<int>(RoundHalfEven(rest * 0.4))};
}

TStatusPanels::TStatusPanels(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
}

void TStatusPanels::SetMessage(const QString& text)
{
    message_ = text;
    update();
}

void TStatusPanels::SetApplicationText(const QString& text)
{
    applicationText_ = text;
    update();
}

void TStatusPanels::SetOnline(bool online)
{
    online_ = online;
    update();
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

void TStatusPanels::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && event->modifiers() == Qt::NoModifier &&
        event->position().x() >= LinkPanelsLeft()) {
        emit LinkPanelsRightClicked();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TStatusPanels::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

QSize TStatusPanels::sizeHint() const { return {widths_.message + widths_.application + 100, fontMetrics().height() + 4}; }

void TStatusPanels::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int height = this->height();
    const QColor face = palette().color(QPalette::Button);
    const QColor edge = palette().color(QPalette::Mid);
    const QFontMetrics metrics = fontMetrics();

    int left = 0;
    auto panel = [&](int width) {
        const QRect area(left, 0, width, height);
        left += width;
        return area;
    };
    auto drawText = [&](const QRect& area, const QString& text) {
        const QString fitted = metrics.elidedText(text, Qt::ElideRight, area.width() - 4);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, fitted);
    };

    const QRect message = panel(widths_.message);
    painter.fillRect(message, face);
    drawText(message, message_);

    const QRect application = panel(widths_.application);
    painter.fillRect(application, face);
    drawText(application, applicationText_);

    const QRect simulator = panel(SimulatorPanelWidth);
    painter.fillRect(simulator, face);

    const QRect lamp = panel(LinkLampWidth);
    painter.fillRect(lamp.adjusted(1, 1, -1, -1), online_ ? QColor(Qt::green) : QColor(Qt::red));

    const QRect status(left, 0, std::max(0, width() - left), height);
    painter.fillRect(status, face);
    drawText(status, linkStatus_);

    painter.setPen(edge);
    for (const QRect& area : {message, application, simulator, lamp})
        painter.drawLine(area.right(), 2, area.right(), height - 3);
}

} // namespace vexa
