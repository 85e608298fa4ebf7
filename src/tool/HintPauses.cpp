#include "tool/HintPauses.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QWidget>

namespace vexa {

namespace {

// The application's style, with the tool's pause before a hint.
class THintPauseStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return HintPause;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A widget about to show its hint keeps it for the tool's time, unless it
// chose a time of its own.
class THintDurationFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0)
                widget->setToolTipDuration(HintHidePause);
        }
        return false;
    }
};

constexpr const char* AppliedProperty = "vexaHintPauses";

} // namespace

void ApplyHintPauses()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || application->property(AppliedProperty).toBool())
        return;
    application->setProperty(AppliedProperty, true);
    // The proxy makes its own copy of the style by name: the application frees its old style.
    QApplication::setStyle(new THintPauseStyle(QApplication::style()->name()));
    application->installEventFilter(new THintDurationFilter(application));
}

} // namespace vexa
