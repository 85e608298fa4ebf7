#include "desktop/ApplicationHintPause.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace vexa {

namespace {

// The application's style, with its own pause before a hint.
class THintPauseStyle : public QProxyStyle {
public:
    THintPauseStyle(const QString& base, int pause) : QProxyStyle(base), pause_(pause) {}

    void SetPause(int pause) { pause_ = pause; }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return pause_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int pause_;
};

QPointer<QStyle> InstalledStyle;

// A widget about to show its hint keeps it for the program's time, unless it
// chose a time of its own.
class THintDurationFilter : public QObject {
public:
    THintDurationFilter(QObject* parent, int duration) : QObject(parent), duration_(duration) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->toolTipDuration() < 0)
                widget->setToolTipDuration(duration_);
        }
        return false;
    }

private:
    int duration_;
};

constexpr const char* AppliedProperty = "vexaHintPauses";

} // namespace

void SetApplicationHintPause(int milliseconds)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (InstalledStyle && InstalledStyle == QApplication::style()) {
        static_cast<THintPauseStyle*>(InstalledStyle.data())->SetPause(milliseconds);
        return;
    }
    // The proxy makes its own copy of the style by name: the application frees its old style.
    auto* style = new THintPauseStyle(QApplication::style()->name(), milliseconds);
    InstalledStyle = style;
    QApplication::setStyle(style);
}

void ApplyApplicationHintPauses(int pauseMs, int hidePauseMs)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || application->property(AppliedProperty).toBool())
        return;
    application->setProperty(AppliedProperty, true);
    SetApplicationHintPause(pauseMs);
    application->installEventFilter(new THintDurationFilter(application, hidePauseMs));
}

} // namespace vexa
