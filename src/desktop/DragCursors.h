#pragma once
// The program's own drag cursors, drawn by the program: an arrow with a
// dotted frame for a move, and the same with a plus box for a copy. They are
// the screen cursors a control's DragCursor property names (1 move, 2 copy);
// a drag shows the one of its action once they are loaded.

#include <QPixmap>

namespace vexa {

inline constexpr int crDragMove = 1;
inline constexpr int crDragCopy = 2;

// Draws the two drag cursors and makes them screen cursors 1 and 2 (done once).
void LoadDragCursors();
// The picture of screen cursor 1 or 2; null before they are loaded and for
// any other number. A drag places a cursor picture with its centre on the
// mouse, so the arrow's tip lies in the centre.
QPixmap DragCursorPicture(int cursor);

} // namespace vexa
