#pragma once
// Page Up and Page Down on a page of the main window are the window's: its
// key preview scrolls the page shown by one screen. A scroll box of a page
// leaves the keys to it, so that a key that goes on from a focused control
// to the box does not scroll the page a second time.

class QAbstractScrollArea;

namespace vexa {

void LeavePageKeysToTheWindow(QAbstractScrollArea* box);

} // namespace vexa
