#pragma once
// The edits of texts that travel to the master in a fixed-size slot of a
// channel message (names, units, display rows, key texts, state names):
// typing stops at what the slot carries, its size less the terminating zero,
// and refuses characters that an application file cannot hold. A longer text
// already stored (a file written elsewhere) is shown whole and collected
// whole, so that it is no change of the user's. Deleting from such a text
// lowers the limit with it, down to the slot's.
//
// A text that the master receives changed (longer than its slot, or with a
// character the wire's code page lacks) is marked at the edit: a warning mark
// at its end, whose tool tip (also the edit's) tells what the master receives.

#include <QString>

class QAction;
class QLineEdit;

namespace vexa {

// The most characters a slot of slotBytes bytes carries (one byte each in
// the wire's code page).
constexpr int SlotTextMaxLength(int slotBytes) { return slotBytes - 1; }

// Sets the edit up for a slot of slotBytes bytes.
void LimitToSlot(QLineEdit* edit, int slotBytes);
// Shows a stored text whole in an edit set up by LimitToSlot (any other
// edit simply takes the text).
void ShowSlotText(QLineEdit* edit, const QString& text);
// What the master makes of a text in a slot of slotBytes bytes, for the
// user. Empty for a text that arrives as it is.
QString SlotTextHint(const QString& text, int slotBytes);
// The warning mark of an edit set up by LimitToSlot, and whether the edit
// shows it (while its text arrives changed).
QAction* SlotTextMark(const QLineEdit* edit);
bool SlotTextMarked(const QLineEdit* edit);

} // namespace vexa
