#pragma once
// The edits of texts that travel to the master in a fixed-size slot of a
// channel message (names, units, display rows, key texts, state names):
// typing stops at what the slot carries, its size less the terminating zero.
// A longer text already stored (a file written elsewhere) is shown whole and
// collected whole, so that it is no change of the user's; the edit's tool tip
// then tells the part that reaches the master. Deleting from such a text
// lowers the limit with it, down to the slot's.

#include <QString>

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
// The tool tip of an edit whose text is longer than its slot: the part that
// reaches the master. Empty for a text that fits.
QString SlotTextHint(const QString& text, int slotBytes);

} // namespace vexa
