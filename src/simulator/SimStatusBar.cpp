/*
 * Draws the five status panels side by side. PanelRect places each panel from the stored widths
 * plus a gap, and PanelAt maps a mouse x back through the same rectangles for tool tips and the
 * light's click signal. The traffic and light panels are filled by the StatusBarRules functions
 * and carry no text; the others show their text elided at the right. Each setter stores its value
 * and calls update, so painting always reads the current fields.
 */
#include "simulator/SimStatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>

namespace vexa::sim {

namespace {

// Pixels after each panel, counted the same way in sizeHint and PanelRect.
constexpr int PanelGap = 2;

} // namespace

TSimStatusBar::TSimStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar"));
    setMouseTracking(true);
    // The order follows TStatusPanel. The traffic and light slots stay empty because those panels
    // are painted, never written.
    texts_ = {QString::fromLatin1(WelcomeText), QString::fromLatin1(ApplicationPanelText), QString(), QString(),
              QString::fromLatin1(CanPanelText)};
    for (int i = 0; i < StatusPanelCount; ++i)
        widths_[static_cast<size_t>(i)] = InitialPanelWidths[i];
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TSimStatusBar::sizeHint() const
{
    int width = 0;
    for (int w : widths_)
        width += w + PanelGap;
    // The width is each panel plus its gap; the height is the font's line height plus 8.
    return {width, fontMetrics().height() + 8};
}

void TSimStatusBar::SetPanelText(int panel, const QString& text)
{
    // panel indexes texts_ directly, so it must lie in 0 to StatusPanelCount - 1.
    texts_[static_cast<size_t>(panel)] = text;
    update();
}

void TSimStatusBar::SetPanelWidth(int panel, int width)
{
    widths_[static_cast<size_t>(panel)] = width;
    update();
}

QRect TSimStatusBar::PanelRect(int panel) const
{
    // Example with the first widths 400, 150, 19, 19, 50: the light panel starts at
    // 400+2+150+2+19+2 = 575 and the CAN panel at 596. In an 800-pixel bar the CAN panel is
    // max(50, 204) = 204 wide.
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += widths_[static_cast<size_t>(i)] + PanelGap;
    int width = widths_[static_cast<size_t>(panel)];
    // The last panel takes what is left.
    if (panel == StatusPanelCount - 1)
        width = std::max(width, this->width() - left);
    // Top 1 and height - 2 leave one pixel free above and below each panel.
    return QRect(left, 1, width, height() - 2);
}

int TSimStatusBar::PanelAt(int x) const
{
    for (int i = 0; i < StatusPanelCount; ++i) {
        const QRect rect = PanelRect(i);
        // Gap pixels belong to no panel, so an x in a gap, or right of the last panel, gives -1.
        if (x >= rect.left() && x <= rect.right())
            return i;
    }
    return -1;
}

void TSimStatusBar::SetTrafficLevel(int level)
{
    trafficLevel_ = level;
    update();
}

void TSimStatusBar::SetCanState(TCanState state)
{
    canState_ = state;
    update();
}

QString TSimStatusBar::HintAt(int x) const
{
    const int panel = PanelAt(x);
    // Without a hint source, or over a gap, the tool tip is empty.
    if (panel < 0 || !hintOf_)
        return QString();
    return hintOf_(panel);
}

void TSimStatusBar::ClearHint()
{
    setToolTip(QString());
    QToolTip::hideText();
}

void TSimStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    for (int i = 0; i < StatusPanelCount; ++i) {
        const QRect rect = PanelRect(i);
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        if (i == TrafficPanel) {
            const TTrafficBar bar = TrafficBar(trafficLevel_, inner.height(), face);
            // The bar is anchored to the inner bottom edge. A level of 5 in a 15-pixel inner rect
            // covers its lowest 5 rows.
            painter.fillRect(QRect(inner.left(), inner.bottom() - bar.height + 1, inner.width(), bar.height), bar.colour);
        } else if (i == LightPanel) {
            painter.fillRect(inner, LightColour(canState_, face));
        }
        // Every panel but the light is drawn lowered; the light is raised only when LightLowered
        // is false.
        const bool lowered = i != LightPanel || LightLowered(canState_);
        qDrawShadePanel(&painter, rect, palette(), lowered, 1);
        if (i != TrafficPanel && i != LightPanel) {
            painter.setPen(palette().color(QPalette::WindowText));
            const QRect textRect = inner.adjusted(2, 0, -2, 0);
            painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                             fontMetrics().elidedText(texts_[static_cast<size_t>(i)], Qt::ElideRight, textRect.width()));
        }
    }
}

void TSimStatusBar::mouseMoveEvent(QMouseEvent* event)
{
    const QString hint = HintAt(event->position().toPoint().x());
    // Resetting the tool tip on each move makes it follow the panel under the cursor; an empty
    // hint removes it.
    setToolTip(hint);
    QWidget::mouseMoveEvent(event);
}

void TSimStatusBar::mousePressEvent(QMouseEvent* event)
{
    // Only a press of the left button alone, with no other button held and no modifier, counts.
    // Any other press, or one outside the light, goes to the base class.
    const bool leftAlone = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton &&
                           event->modifiers() == Qt::NoModifier;
    if (leftAlone && PanelAt(event->position().toPoint().x()) == LightPanel) {
        emit LightClicked();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace vexa::sim
