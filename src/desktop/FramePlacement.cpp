#include "desktop/FramePlacement.h"

#include <QTimer>
#include <QWidget>

namespace vexa {

namespace {

// How often and how long the frame is looked for: a window manager busy with
// a message box shown at the same time may frame the window late.
constexpr int FrameCheckMs = 100;
constexpr int FrameChecks = 30;

bool Framed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

void CheckFrame(QWidget* window, QPoint corner, int checksLeft)
{
    QTimer::singleShot(FrameCheckMs, window, [window, corner, checksLeft] {
        if (window->windowState() == Qt::WindowNoState && window->frameGeometry().topLeft() != corner)
            window->move(corner);
        // Until the frame is known its corner is the client area's: look again.
        if (!Framed(window) && checksLeft > 1)
            CheckFrame(window, corner, checksLeft - 1);
    });
}

} // namespace

void PlaceFrameOnceFramed(QWidget* window, QPoint corner) { CheckFrame(window, corner, FrameChecks); }

} // namespace vexa
