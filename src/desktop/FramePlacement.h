#pragma once
// Before a window manager has framed a new window, X11 may take its stored
// corner for the client area's, so the title bar lands above the screen.
// Once framed, the frame is moved to that corner.

#include <QPoint>

class QWidget;

namespace vexa {

void PlaceFrameOnceFramed(QWidget* window, QPoint corner);

} // namespace vexa
