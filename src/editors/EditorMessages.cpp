/*
 * Shows the channel editor's error boxes and yes/no questions through the current user interaction
 * object rather than opening dialogs directly.
 */
#include "editors/EditorMessages.h"

#include "desktop/FormHelpers.h"
#include "model/UserInteraction.h"

namespace vexa {

namespace {
// The confirmation's default-button value names OK, which it lacks: no button is default.
constexpr int NoDefaultButton = 2;
} // namespace

void ShowEditorError(const QString& text, QWidget* focus)
{
    // The faulty control is focused on its page before the box opens, so the user is already there
    // after closing it.
    if (focus)
        FocusControlOnPage(focus);
    CurrentUserInteraction().ShowMessageBox(text.toStdString(), mkError, mbOK, 0, 2);
}

bool AskToApplyChanges(const QString& displayName)
{
    const QString text = QStringLiteral("Do you want to apply your changes for channel \"") + displayName +
                         QStringLiteral("\"?");
    // Only mrYes gives true; No and any other result give false.
    return CurrentUserInteraction().ShowMessageBox(text.toStdString(), mkConfirmation, mbYes | mbNo, 0,
                                                   NoDefaultButton) == mrYes;
}

QString CannotBeSameText(const QString& caption1, const QString& caption2)
{
    return QStringLiteral("\"") + caption1 + QStringLiteral("\" and \"") + caption2 +
           QStringLiteral("\" cannot be same.");
}

bool CheckNotSame(bool same, const QString& caption1, const QString& caption2, QWidget* second)
{
    // When the values differ, nothing is shown and the check passes.
    if (!same)
        return true;
    // With captions "Name 1" and "Name 2", the text is "\"Name 1\" and \"Name 2\" cannot be
    // same.", and the second field gets the focus.
    ShowEditorError(CannotBeSameText(caption1, caption2), second);
    return false;
}

} // namespace vexa
