#pragma once
// Windows looked at as a person sees them: shown and, under a window manager
// (tests/support/under-window-manager.sh), framed and at rest. A window's
// place is its frame's.

#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace vexa::test {

inline bool UnderWindowManager() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

// The frame around the window (the window itself where nothing frames it).
inline QRect FrameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameGeometry() : window.frameGeometry();
}

// Shown and, under a window manager, framed and at rest: the same frame on two
// looks a while apart. A window manager frames a window some time after it is
// mapped, and a busy machine takes its time.
inline bool Settled(QWidget& window, int limitMs = 10000)
{
    if (!QTest::qWaitForWindowExposed(&window, limitMs))
        return false;
    if (UnderWindowManager() && !QTest::qWaitFor([&window] { return FrameOf(window) != window.geometry(); }, limitMs))
        return false;
    QRect last = FrameOf(window);
    for (int look = 0; look < limitMs / 250; ++look) {
        QTest::qWait(250);
        const QRect now = FrameOf(window);
        if (now == last)
            return true;
        last = now;
    }
    return false;
}

} // namespace vexa::test
