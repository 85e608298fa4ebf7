#pragma once
// Before a window manager has framed a new window, X11 may take its stored
// corner for the client area's, so the title bar lands above the screen; and
// the frame's size is not known yet. Once framed, the frame is moved to that
// corner, or to the place a finder gives for the frame as it is then.

#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace vexa {

void PlaceFrameOnceFramed(QWidget* window, QPoint corner);

// Moves and sizes the window so that its frame is `place`.
void PutFrame(QWidget* window, const QRect& place);

// The frame's place (corner and size) for the window as it is.
using TFrameFinder = std::function<QRect(const QWidget& window)>;
void PlaceFrameOnceFramed(QWidget* window, TFrameFinder finder);

} // namespace vexa
