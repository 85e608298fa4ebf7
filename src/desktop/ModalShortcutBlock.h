#pragma once
// A shortcut of a window that a modal window blocks does nothing. Qt looks a
// key up among the shortcuts before it asks whether the window it came to is
// blocked, and it takes the window the window manager has last activated as
// the one the key is meant for: a key that comes between the show of a modal
// window (a progress window, a question) and its activation would run a
// command of the window behind it, inside the modal window's work. The keys
// themselves never reach a blocked window; their shortcuts now do not either.

namespace vexa {

// Once for the application; later calls change nothing. Needs a QApplication.
void BlockShortcutsBehindModalWindows();

} // namespace vexa
