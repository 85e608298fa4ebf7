#pragma once
// Input as the platform delivers it: queued through Qt's window-system
// interface as a window system queues it, and handed on by whichever event
// loop runs next, with that loop's flags. So a wait outside the progress
// window keeps it for its end, and a window that a modal window blocks never
// gets it, as with a real window manager.

#include "model/WaitInput.h"

#include <QEventLoop>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace vexa::test {

using TQueued = QWindowSystemInterface::AsynchronousDelivery;

// A close of the window as the window manager asks for it (its close button,
// Alt+F4, WM_DELETE_WINDOW).
inline void PostWindowClose(QWindow* window)
{
    QWindowSystemInterface::handleCloseEvent<TQueued>(window);
}

// A key pressed and released in the window.
inline void PostKeyClick(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyPress, key, modifiers);
    QWindowSystemInterface::handleKeyEvent<TQueued>(window, QEvent::KeyRelease, key, modifiers);
}

// A left click at pos (in the window's coordinates): pressed and released.
inline void PostMouseClick(QWindow* window, QPointF pos)
{
    const QPointF global = window->mapToGlobal(pos);
    QWindowSystemInterface::handleMouseEvent<TQueued>(window, pos, global, Qt::LeftButton, Qt::LeftButton,
                                                      QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<TQueued>(window, pos, global, Qt::NoButton, Qt::LeftButton,
                                                      QEvent::MouseButtonRelease);
}

// The waits on the fake port run its clock alone: what a wait on a real port
// hands on meanwhile is handed on here, with the flags that wait uses.
inline void HandOnAsAWaitDoes()
{
    QWindowSystemInterface::flushWindowSystemEvents(WaitsTakeUserInput() ? QEventLoop::AllEvents
                                                                         : QEventLoop::ExcludeUserInputEvents);
}

} // namespace vexa::test
