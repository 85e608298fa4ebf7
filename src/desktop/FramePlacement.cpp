#include "desktop/FramePlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vexa {

QMargins FrameMargins(const QWidget& window)
{
    // The native window's: the widget's own copy lags behind them.
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void PutFrame(QWidget* window, const QRect& place)
{
    const QRect client = place.marginsRemoved(FrameMargins(*window));
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // Before its native window is made, a window takes its corner as its
        // frame's.
        window->resize(client.size());
        window->move(place.topLeft());
        return;
    }
    // A window never moved yet is moved all the same: the window manager then
    // takes the place as given, not as one of its own choosing.
    if (window->geometry() != client || !window->testAttribute(Qt::WA_Moved))
        window->setGeometry(client);
}

TFramePlace::TFramePlace(QWidget* window) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("FramePlace"));
    window_->installEventFilter(this);
}

TFramePlace& FramePlace(QWidget* window)
{
    if (auto* place = window->findChild<TFramePlace*>(QStringLiteral("FramePlace"), Qt::FindDirectChildrenOnly))
        return *place;
    return *new TFramePlace(window);
}

void TFramePlace::Restore(QPoint corner)
{
    Place([corner](const QWidget& window) {
        return QRect(corner, window.size().grownBy(FrameMargins(window)));
    });
}

void TFramePlace::Place(TFrameFinder finder)
{
    finder_ = std::move(finder);
    putOnScreen_ = false;
    WatchNativeWindow();
    if (OnScreen()) {
        Follow();
        return;
    }
    // Not on the screen yet: it goes there at once, and is looked at again
    // once the window manager has framed it and it is on the screen.
    const QRect place = finder_(*window_);
    Put(place);
    corner_ = place.topLeft();
    cornerKnown_ = true;
}

QPoint TFramePlace::Corner() const
{
    if (!Normal()) {
        const QRect normal = window_->normalGeometry();
        if (normal.isValid() && offsetKnown_)
            return normal.topLeft() + frameOffset_;
        return cornerKnown_ ? corner_ : window_->pos();
    }
    if (!window_->isVisible() || finder_)
        return cornerKnown_ ? corner_ : window_->pos();
    return Frame().topLeft();
}

QMargins TFramePlace::Margins() const { return FrameMargins(*window_); }

QRect TFramePlace::Frame() const { return window_->geometry().marginsAdded(Margins()); }

bool TFramePlace::Normal() const
{
    return !(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TFramePlace::WatchNativeWindow()
{
    // A window made anew (another kind of window) has a new native window.
    QWindow* handle = window_->windowHandle();
    if (handle == watched_)
        return;
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = handle;
    if (watched_)
        watched_->installEventFilter(this);
}

void TFramePlace::Put(const QRect& place)
{
    putting_ = true;
    PutFrame(window_, place);
    putting_ = false;
}

bool TFramePlace::OnScreen() const
{
    // Mapped by the window manager: framed, if it frames windows at all. The
    // geometry it tells before is passing (a window being framed has
    // another parent and size for a moment).
    return window_->isVisible() && Normal() && watched_ && watched_->isExposed();
}

void TFramePlace::Follow()
{
    if (!finder_ || !OnScreen())
        return;
    const QRect place = finder_(*window_);
    corner_ = place.topLeft();
    cornerKnown_ = true;
    const QMargins margins = Margins();
    // At its place: from now on the window is the user's to move.
    if (Frame() == place) {
        finder_ = {};
        return;
    }
    // Put once with the frame as it is: a window manager that then puts the
    // frame elsewhere on purpose is not fought.
    if (putOnScreen_ && margins == putMargins_) {
        finder_ = {};
        return;
    }
    putOnScreen_ = true;
    putMargins_ = margins;
    Put(place);
}

bool TFramePlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_) {
        if (event->type() == QEvent::Expose)
            Follow();
        return false;
    }
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        WatchNativeWindow();
        // Shown again by the program: the window manager frames it anew, and
        // the frame goes where the window was.
        if (!event->spontaneous() && !finder_ && Normal())
            Restore(window_->pos());
        break;
    case QEvent::Hide:
        if (!event->spontaneous() && Normal()) {
            corner_ = finder_ ? corner_ : Frame().topLeft();
            cornerKnown_ = true;
            finder_ = {};
        }
        break;
    case QEvent::Move:
        // Moved by the program while its frame is on the way: the frame is to
        // go to the new place.
        if (finder_ && !putting_ && !event->spontaneous() && window_->isVisible() && !OnScreen()) {
            Restore(window_->pos());
            break;
        }
        [[fallthrough]];
    case QEvent::Resize:
        if (window_->isVisible() && Normal() && !Margins().isNull()) {
            frameOffset_ = -QPoint(Margins().left(), Margins().top());
            offsetKnown_ = true;
        }
        Follow();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vexa
