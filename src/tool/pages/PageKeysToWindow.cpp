/*
 * Hands DropKeyPresses a test that picks the key presses matching the platform's next-page or
 * previous-page sequences.
 */
#include "tool/pages/PageKeysToWindow.h"

#include "desktop/KeyPressDrop.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>

namespace vexa {

void LeavePageKeysToTheWindow(QAbstractScrollArea* box)
{
    DropKeyPresses(box, [](const QKeyEvent& key) {
        return key.matches(QKeySequence::MoveToNextPage) || key.matches(QKeySequence::MoveToPreviousPage);
    });
}

} // namespace vexa
