#pragma once
// The channel editor's own messages and questions.

#include <QString>

class QWidget;

namespace vexa {

inline constexpr const char* ChannelDoesNotExistText = "Channel does not exist.";

// Error box with OK; the control (if any) is focused first on its page.
void ShowEditorError(const QString& text, QWidget* focus = nullptr);
// "Do you want to apply your changes for channel "<name>"?" with Yes and No and
// no default button; true for Yes.
bool AskToApplyChanges(const QString& displayName);
// The text of two fields that must differ: "<caption 1>" and "<caption 2>" cannot be same.
QString CannotBeSameText(const QString& caption1, const QString& caption2);
// Two values that must differ: when they are the same, the error box names both
// fields and the second is focused; false then.
bool CheckNotSame(bool same, const QString& caption1, const QString& caption2, QWidget* second);

} // namespace vexa
