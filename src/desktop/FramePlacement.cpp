#include "desktop/FramePlacement.h"

#include "desktop/FrameOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace vexa {

QMargins FrameMargins(const QWidget& window)
{
    // The native window's: the widget's own copy lags behind them.
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

namespace {

// The least size of the window's client area: its minimum size, and where it
// has none yet (its layout not yet at work), its minimum size hint.
QSize LeastWindowSize(const QWidget& window)
{
    const QSize least = window.minimumSize();
    const QSize hint = window.minimumSizeHint().expandedTo(QSize(0, 0));
    return {least.width() > 0 ? least.width() : hint.width(), least.height() > 0 ? least.height() : hint.height()};
}

// The screen that holds most of the frame; the window's own (or the primary)
// where none holds any of it.
const QScreen* ScreenForFrame(const QWidget& window, const QRect& frame)
{
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->geometry().intersected(frame);
        const qint64 area = shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (best)
        return best;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The frame moved whole onto the screen that holds most of it (the window's
// own where none does), and made as small as that screen's available area
// where it is larger, never smaller than `leastFrame`.
QRect FrameWholeOnScreen(const QWidget& window, const QRect& frame, QSize leastFrame)
{
    const QScreen* screen = ScreenForFrame(window, frame);
    if (!screen)
        return frame;
    const QRect area = screen->availableGeometry();
    const TFrameRect place =
        FrameOnScreen({frame.left(), frame.top(), frame.width(), frame.height()},
                      {area.left(), area.top(), area.width(), area.height()}, {leastFrame.width(), leastFrame.height()});
    return {place.left, place.top, place.width, place.height};
}

} // namespace

void PutFrame(QWidget* window, const QRect& place, const QMargins& margins)
{
    const QRect client = place.marginsRemoved(margins);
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

TFramePlace* FramePlaceIfAny(QWidget* window)
{
    return window->findChild<TFramePlace*>(QStringLiteral("FramePlace"), Qt::FindDirectChildrenOnly);
}

TFramePlace& FramePlace(QWidget* window)
{
    if (TFramePlace* place = FramePlaceIfAny(window))
        return *place;
    return *new TFramePlace(window);
}

void TFramePlace::Restore(QPoint corner) { PlaceAt(corner, std::nullopt); }

void TFramePlace::PlaceAt(QPoint corner, std::optional<QSize> client)
{
    Place([this, corner, client](const QWidget& window) {
        const QMargins margins = Margins();
        const QSize leastClient = least_ ? least_(window) : LeastWindowSize(window);
        return FrameWholeOnScreen(window, QRect(corner, client.value_or(window.size()).grownBy(margins)),
                                  leastClient.grownBy(margins));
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
        if (waiting_)
            return waiting_->topLeft();
        const QRect normal = window_->normalGeometry();
        if (normal.isValid() && !seenMargins_.isNull())
            return normal.topLeft() - QPoint(seenMargins_.left(), seenMargins_.top());
        return cornerKnown_ ? corner_ : window_->pos();
    }
    if (!window_->isVisible() || finder_)
        return cornerKnown_ ? corner_ : window_->pos();
    return Frame().topLeft();
}

QMargins TFramePlace::Margins() const
{
    if (window_->windowFlags() & Qt::FramelessWindowHint)
        return {};
    // None, from a window that had a frame: the window manager has taken the
    // frame away (the window is hidden) or not yet given it back (it is
    // being shown again). The frame is as it was last seen on the screen.
    const QMargins margins = FrameMargins(*window_);
    return margins.isNull() ? seenMargins_ : margins;
}

void TFramePlace::NoteMargins()
{
    if (!OnScreen())
        return;
    const QMargins margins = FrameMargins(*window_);
    // None at all: the window manager has not framed it yet (a window it does
    // not frame keeps none).
    if (!margins.isNull())
        seenMargins_ = margins;
}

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
    // Another native window has a frame of its own.
    seenMargins_ = QMargins();
    if (watched_)
        watched_->installEventFilter(this);
}

void TFramePlace::Put(const QRect& place)
{
    putting_ = true;
    const QMargins margins = Margins();
    putClient_ = place.marginsRemoved(margins);
    putWithMargins_ = margins;
    PutFrame(window_, place, margins);
    putting_ = false;
}

void TFramePlace::FollowMargins()
{
    if (!watchingMargins_ || finder_ || !OnScreen())
        return;
    // Moved or resized since: the window is the user's.
    if (window_->geometry() != putClient_) {
        watchingMargins_ = false;
        return;
    }
    const QMargins margins = Margins();
    if (margins == putWithMargins_)
        return;
    // Only the frame changed around the client: the frame goes back to its corner.
    Put(QRect(corner_, putClient_.size().grownBy(margins)));
}

bool TFramePlace::OnScreen() const
{
    // Mapped by the window manager: framed, if it frames windows at all. The
    // geometry it tells before is passing (a window being framed has
    // another parent and size for a moment).
    const QWindow* handle = window_->windowHandle();
    return window_->isVisible() && Normal() && handle && handle->isExposed();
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
        if (event->type() == QEvent::Expose) {
            NoteMargins();
            Follow();
        }
        if (event->type() == QEvent::Expose || event->type() == QEvent::Move || event->type() == QEvent::Resize)
            FollowMargins();
        return false;
    }
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        WatchNativeWindow();
        // Shown again by the program: the window manager frames it anew, and
        // the frame goes where it was (the window's own corner is the
        // client's once the window manager has taken the frame away).
        if (!event->spontaneous() && !finder_ && Normal())
            Restore(cornerKnown_ ? corner_ : window_->pos());
        break;
    case QEvent::Hide:
        // The window is off the screen already: its frame is the one last
        // seen there.
        if (!event->spontaneous() && Normal()) {
            corner_ = finder_ ? corner_ : Frame().topLeft();
            cornerKnown_ = true;
            finder_ = {};
        }
        break;
    case QEvent::WindowStateChange:
        // Maximised (or minimised) while its frame is on the way: no frame is
        // put until it is restored, or the maximised size would become the
        // normal one. Restored, the frame goes where it was to go.
        if (!Normal()) {
            if (finder_ && cornerKnown_ && !putClient_.isEmpty())
                waiting_ = QRect(corner_, putClient_.size());
            finder_ = {};
            watchingMargins_ = false;
        } else if (waiting_) {
            const QRect waiting = *waiting_;
            waiting_.reset();
            watchingMargins_ = true;
            PlaceAt(waiting.topLeft(), waiting.size());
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
        WatchNativeWindow();
        NoteMargins();
        Follow();
        FollowMargins();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vexa
