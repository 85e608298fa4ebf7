#pragma once
// Ctrl+Y redoes in every editable text field of the program, one-line fields,
// memos and the line of an editable combo box, as Ctrl+Shift+Z does. Qt's
// redo key on Linux is Ctrl+Shift+Z only; on every keyboard layout the key
// labelled Y gives Ctrl+Y.

namespace vexa {

// Once for the application, before its windows take keys; later calls
// change nothing. Needs a QApplication.
void TakeCtrlYAsRedo();

} // namespace vexa
