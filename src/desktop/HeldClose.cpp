#include "desktop/HeldClose.h"

#include "desktop/PendingRequests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

namespace vexa {

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// Drops the user's input of the one pass it watches; a close passes.
class THeldInputDrop : public QObject {
public:
    // Only the pass itself: a loop nested in it (a dialog something in the
    // pass may open) takes its input as usual.
    THeldInputDrop() : loopLevel_(QThread::currentThread()->loopLevel())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~THeldInputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (QThread::currentThread()->loopLevel() == loopLevel_ && IsUserInput(event->type()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    int loopLevel_;
};

} // namespace

void TakeHeldClose()
{
    // Nothing is held without a window system.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The window that takes the close must see the program still busy.
    const TBusyScope busy;
    const THeldInputDrop drop;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace vexa
