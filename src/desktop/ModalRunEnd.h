#pragma once
// What a modal window's run may leave behind, put right as soon as the run has
// ended. Return in a file dialog's completion list takes the file and closes
// the dialog while the list stays open; as long as Qt counts a popup open, it
// passes over the window system's activation of another window. When that
// activation came during the run's last events, Qt's focus window is the
// program's main window while no window is active for the widgets: no
// keyboard focus, no focus events, until the user opens and closes a menu.

namespace vexa {

// Closes every popup still open (a modal run leaves only its own), then, when
// the window system has given the focus to a window of the program that Qt's
// widgets do not count as active, makes it the active window.
void SettleAfterModalRun();

} // namespace vexa
