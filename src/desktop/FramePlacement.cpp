#include "desktop/FramePlacement.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace vexa {

namespace {

// How often and how long the frame is looked for: a window manager busy with
// a message box shown at the same time may frame the window late.
constexpr int FrameCheckMs = 100;
constexpr int FrameChecks = 30;

bool Framed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

void CheckFrame(QWidget* window, std::shared_ptr<const TFrameFinder> finder, int checksLeft)
{
    QTimer::singleShot(FrameCheckMs, window, [window, finder, checksLeft] {
        if (window->windowState() == Qt::WindowNoState) {
            const QRect place = (*finder)(*window);
            if (window->frameGeometry() != place)
                PutFrame(window, place);
        }
        // Until the frame is known its corner is the client area's: look again.
        if (!Framed(window) && checksLeft > 1)
            CheckFrame(window, finder, checksLeft - 1);
    });
}

} // namespace

void PutFrame(QWidget* window, const QRect& place)
{
    const QRect frame = window->frameGeometry();
    if (place.size() != frame.size())
        window->resize(place.size() - (frame.size() - window->size()));
    // A window never moved yet is moved all the same: the window manager then
    // takes the place as given, not as one of its own choosing.
    if (!window->testAttribute(Qt::WA_Moved) || window->frameGeometry().topLeft() != place.topLeft())
        window->move(place.topLeft());
}

void PlaceFrameOnceFramed(QWidget* window, QPoint corner)
{
    PlaceFrameOnceFramed(window, [corner](const QWidget& w) { return QRect(corner, w.frameGeometry().size()); });
}

void PlaceFrameOnceFramed(QWidget* window, TFrameFinder finder)
{
    CheckFrame(window, std::make_shared<const TFrameFinder>(std::move(finder)), FrameChecks);
}

} // namespace vexa
