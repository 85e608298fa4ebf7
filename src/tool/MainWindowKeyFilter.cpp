/*
 * Forwards to the owning main window every key press, and every key release that is not an
 * auto-repeat, aimed at any widget inside that window, and it never consumes the event.
 * eventFilter keeps only key events whose target widget belongs to the window, then asks
 * FirstDelivery whether this is a new key. FirstDelivery remembers the last event and its first
 * receiver, so that when Qt hands the same unhandled event on to a parent, the window is not told
 * about it a second time.
 */
#include "tool/MainWindowKeyFilter.h"

#include "tool/MainWindow.h"

#include <QApplication>
#include <QKeyEvent>

namespace vexa {

TMainWindowKeyFilter::TMainWindowKeyFilter(TMainWindow* window) : QObject(window), window_(window)
{
    // A filter on the application object sees each key event before its target widget does, so the
    // window sees keys meant for any of its controls.
    QCoreApplication::instance()->installEventFilter(this);
}

TMainWindowKeyFilter::~TMainWindowKeyFilter()
{
    // The application object may already be destroyed when the window is torn down at shutdown.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TMainWindowKeyFilter::FirstDelivery(QWidget* receiver, const QEvent* event)
{
    // Only key presses and releases reach this method, so the cast holds.
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Handed on: the same event, now at a parent of the control it went to.
    if (event == lastEvent_ && event->type() == lastType_ && key->key() == lastKey_ &&
        key->timestamp() == lastTimestamp_ && lastReceiver_ && receiver != lastReceiver_ &&
        receiver->isAncestorOf(lastReceiver_))
        return false;
    // This is a new delivery, so it becomes the reference for the hand-ons that follow it.
    lastEvent_ = event;
    lastType_ = event->type();
    lastKey_ = key->key();
    lastTimestamp_ = key->timestamp();
    lastReceiver_ = receiver;
    return true;
}

bool TMainWindowKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Keys sent to other top-level windows, such as dialogs and tool windows, are not previewed.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    if (FirstDelivery(static_cast<QWidget*>(watched), event)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress)
            window_->FormKeyDown(key->key(), key->modifiers());
        else if (!key->isAutoRepeat())
            window_->FormKeyUp(key->key(), key->modifiers());
    }
    // Returns false on every path, so the event always continues to its target.
    return false;
}

} // namespace vexa
