/*
 * Installs on a target a filter, owned by that target, that swallows the key presses a caller's
 * test picks. Every other event passes.
 */
#include "desktop/KeyPressDrop.h"

#include <QKeyEvent>
#include <QObject>

namespace vexa {

namespace {

class TKeyPressDrop : public QObject {
public:
    TKeyPressDrop(QObject* target, TKeyPick pick) : QObject(target), pick_(std::move(pick)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // True stops the press before the target sees it; releases always pass.
        return event->type() == QEvent::KeyPress && pick_(*static_cast<const QKeyEvent*>(event));
    }

private:
    TKeyPick pick_;
};

} // namespace

void DropKeyPresses(QObject* target, TKeyPick pick)
{
    target->installEventFilter(new TKeyPressDrop(target, std::move(pick)));
}

} // namespace vexa
