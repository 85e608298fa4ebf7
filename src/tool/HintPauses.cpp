#include "tool/HintPauses.h"

#include "desktop/ApplicationHintPause.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vexa {

namespace {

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
    SetApplicationHintPause(HintPause);
    application->installEventFilter(new THintDurationFilter(application));
}

} // namespace vexa
