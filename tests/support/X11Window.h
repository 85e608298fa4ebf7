#pragma once
// X11's own view of a window, past Qt's copies of it, for tests under a real
// window manager (tests/support/under-window-manager.sh). Needs libxcb.

#include "SettledWindow.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace vexa::test {

// The program's X11 connection: none on another platform.
inline xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t X11Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Maximises a normal window, or brings a maximised one back to its normal
// state, as a user does: under a window manager by a double-click on its
// title bar (pressed through xdotool on the test's X screen), elsewhere
// through the window itself. False where the click could not be made.
inline bool ToggleMaximisedAsAUserDoes(QWidget& window)
{
    if (!UnderWindowManager()) {
        if (window.isMaximized())
            window.showNormal();
        else
            window.showMaximized();
        return true;
    }
    const QRect frame = FrameOf(window);
    const QPoint titleBar(frame.center().x(), (frame.top() + window.geometry().top()) / 2);
    // The program goes on handling its events while the clicks are made, as
    // it does when a user clicks.
    QProcess clicks;
    clicks.start(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(titleBar.x()), QString::number(titleBar.y()),
                  QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                  QStringLiteral("80"), QStringLiteral("1")});
    if (!QTest::qWaitFor([&clicks] { return clicks.state() == QProcess::NotRunning; }, 10000))
        return false;
    return clicks.exitStatus() == QProcess::NormalExit && clicks.exitCode() == 0;
}

} // namespace vexa::test
