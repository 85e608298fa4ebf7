#pragma once
// A window's place, as the programs store and restore it, is its frame's:
// the corner of the title bar and borders the window manager draws around
// it. Every window with a stored place goes through this one rule, so it
// comes back exactly where it was, whatever the window manager.
//
// Before the window manager has framed a window, X11 takes a corner for the
// client area's and the frame's size is not known: the frame would land a
// title bar higher and a border further left. So the frame is put at its
// place as the window is shown and again whenever the window manager frames
// it, however late that is, until the frame stands there on the screen. A
// window the user moved afterwards keeps the place the user gave it. A window
// maximised (or minimised) before its frame stands there is not placed while
// it is: a frame put then would take the maximised size for the normal one.
// The window manager may hold a normal place a title bar too low (a window
// made before it was framed gives X11 its client's corner), so the frame goes
// to its place, with the normal size, when the window is restored, and stays
// there as the window manager gives the normal frame its own margins.
//
// A stored place may come from another screen (a larger one, or one that is
// gone): the whole frame goes onto the screen the window opens on, made as
// small as that screen where it is larger, and that corrected place is the
// one stored next.
//
// The frame's margins are those last seen while the window was on the screen.
// As a window is hidden (and until it is framed again) the window manager
// takes its frame away at its own pace, and Qt may read margins of none while
// the client still stands where the frame held it: the client's corner would
// pass for the frame's, a title bar lower and a border to the right each time.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>

#include <functional>
#include <optional>

class QWidget;

namespace vexa {

// The frame's place (corner and size) for the window as it is.
using TFrameFinder = std::function<QRect(const QWidget& window)>;
// The least size of the window's client area.
using TLeastSize = std::function<QSize(const QWidget& window)>;

class TFramePlace : public QObject {
public:
    // Follows the window: its child, gone with it. Use FramePlace().
    explicit TFramePlace(QWidget* window);

    // Puts the window's frame at the corner, now and once framed, whole on
    // the screen it opens on (moved in, and made smaller where the screen is).
    void Restore(QPoint corner);
    // The least size the window's client area may be made on a small screen,
    // where it is another than its minimum size.
    void SetLeastSize(TLeastSize least) { least_ = std::move(least); }
    // Puts the frame where the finder says for the window as it is, now and
    // once framed (with the frame's size then).
    void Place(TFrameFinder finder);
    // The frame's corner to store: where the frame is; while it waits for its
    // frame, where it is to go; while maximised or minimised, where its frame
    // is in the normal state; once hidden, where the frame was.
    QPoint Corner() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the frame at the corner, around a client of that size (of the
    // window's own where none is given), whole on the screen.
    void PlaceAt(QPoint corner, std::optional<QSize> client);
    void Put(const QRect& place);
    void FollowMargins();
    bool OnScreen() const;
    void Follow();
    void WatchNativeWindow();
    void NoteMargins();
    QMargins Margins() const;
    QRect Frame() const;
    bool Normal() const;

    QWidget* window_;
    QPointer<QWindow> watched_;
    TFrameFinder finder_;
    TLeastSize least_;
    // The corner put last, or the frame's when the window was hidden.
    QPoint corner_;
    bool cornerKnown_ = false;
    // The frame's margins as last seen on the screen: none while this native
    // window was never framed there.
    QMargins seenMargins_;
    // Whether the frame was put while on the screen, and its margins then.
    bool putOnScreen_ = false;
    QMargins putMargins_;
    // True while the frame is being put (the window's own moves are not the
    // program's).
    bool putting_ = false;
    // The client's place asked for by the last put, and the frame's margins
    // it was put with.
    QRect putClient_;
    QMargins putWithMargins_;
    // The frame's corner and the client's size the window is to have once it
    // is restored: it was maximised or minimised before its frame stood there.
    std::optional<QRect> waiting_;
    // Restored to that place: the margins first read there may be the
    // maximised frame's. Until the window is moved, resized or maximised, a
    // change of the frame alone around the client puts it back at its corner.
    bool watchingMargins_ = false;
};

// The frame place of a window, made on first use.
TFramePlace& FramePlace(QWidget* window);
// The frame place of a window that has one, else none.
TFramePlace* FramePlaceIfAny(QWidget* window);

// The margins of the frame around the window: none before it is framed.
QMargins FrameMargins(const QWidget& window);

// Moves and sizes the window so that its frame, with those margins, is `place`.
void PutFrame(QWidget* window, const QRect& place, const QMargins& margins);

} // namespace vexa
