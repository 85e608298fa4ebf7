#include "tool/MainWindowKeyFilter.h"

#include "tool/MainWindow.h"

#include <QApplication>
#include <QKeyEvent>

namespace vexa {

TMainWindowKeyFilter::TMainWindowKeyFilter(TMainWindow* window) : QObject(window), window_(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TMainWindowKeyFilter::~TMainWindowKeyFilter()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TMainWindowKeyFilter::FirstDelivery(QObject* watched) const
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window_)
        return widget == focus;
    return widget == window_;
}

bool TMainWindowKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && FirstDelivery(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress)
            window_->FormKeyDown(key->key(), key->modifiers());
        else if (!key->isAutoRepeat())
            window_->FormKeyUp(key->key(), key->modifiers());
    }
    return false;
}

} // namespace vexa
