#include "tool/pages/PageKeysToWindow.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>

namespace vexa {

namespace {

class TPageKeysToWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->matches(QKeySequence::MoveToNextPage) || key->matches(QKeySequence::MoveToPreviousPage);
    }
};

} // namespace

void LeavePageKeysToTheWindow(QAbstractScrollArea* box)
{
    box->installEventFilter(new TPageKeysToWindow(box));
}

} // namespace vexa
