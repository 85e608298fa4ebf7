#pragma once
// What a modal window's run may leave behind, put right as soon as the run has
// ended. Return in a file dialog's completion list takes the file and closes
// the dialog while the list stays open; as long as Qt counts a popup open, it
// passes over the window system's activation of another window. When that
// activation came during the run's last events, Qt's focus window is the
// program's main window while no window is active for the widgets: no
// keyboard focus, no focus events, until the user opens and closes a menu.

class QDialog;
class QWidget;

namespace vexa {

// After Dialog's modal run: closes every popup still open (a modal run leaves
// only its own); then, when no window is active for the widgets, makes the
// window the window system has focused the active one, or, where it focused
// none of the program's (yet), asks for the activation of the dialog's owner.
void SettleAfterModalRun(const QWidget& Dialog);

// Runs Dialog modal and settles after its run, before anything runs the event
// loop again: the way to run a dialog with a file-name box (a file dialog, a
// print dialog) whose completion list Return may leave open. Answers exec()'s
// result.
int ExecSettled(QDialog& Dialog);

} // namespace vexa
