#pragma once
// Whose input a nested wait takes. The program waits in nested event loops
// (a wait for the master's reply, a pause that keeps the windows painted);
// a command of the main window taken in such a wait would run in the middle
// of the one that waits. So a wait takes the user's clicks and keys only
// while the window that owns it is up: the modal progress window of a long
// operation, whose Abort must act in the step it is pressed in, while the
// windows it blocks take nothing. Elsewhere the input waits until the wait
// has ended.

namespace vexa {

// True while a window that owns the program's waits is up.
bool WaitsTakeUserInput();

// Held by that window while it is shown.
class TWaitOwnerScope {
public:
    TWaitOwnerScope();
    ~TWaitOwnerScope();
    TWaitOwnerScope(const TWaitOwnerScope&) = delete;
    TWaitOwnerScope& operator=(const TWaitOwnerScope&) = delete;
};

} // namespace vexa
