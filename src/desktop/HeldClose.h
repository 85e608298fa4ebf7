#pragma once
// A wait that keeps the user's input out (a pause outside the progress
// window) holds it for its end. When a modal window of the same command comes
// next, the window system's held input would reach a window that it blocks,
// and Qt drops it there: a close of the main window too. TakeHeldClose, called
// between the two, hands the window system's held events on once, while the
// program still counts as busy: a close goes to its window, which treats it as
// a close during a wait (it waits for the program to be free), and the rest of
// the held input (mouse, keys, wheel, touch, tablet, shortcuts, context menus)
// is dropped, as the modal window would have dropped it.

namespace vexa {

void TakeHeldClose();

} // namespace vexa
