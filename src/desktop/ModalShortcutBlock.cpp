#include "desktop/ModalShortcutBlock.h"

#include "desktop/ApplicationFilter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

namespace vexa {

namespace {

// True when widget is the modal window or lies within it, also in a window
// of its own that it owns (a menu or a box it opened).
bool Within(const QWidget* widget, const QWidget* modal)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == modal)
            return true;
    return false;
}

// Whether the shortcut's owner may act while modal is up: it must belong to
// the modal window.
bool MayAct(const QObject* owner, const QWidget* modal)
{
    if (const auto* widget = qobject_cast<const QWidget*>(owner))
        return Within(widget, modal);
    if (const auto* shortcut = qobject_cast<const QShortcut*>(owner))
        return Within(qobject_cast<const QWidget*>(shortcut->parent()), modal);
    if (const auto* action = qobject_cast<const QAction*>(owner)) {
        for (const QObject* place : action->associatedObjects())
            if (Within(qobject_cast<const QWidget*>(place), modal))
                return true;
        return false;
    }
    // Nothing else owns shortcuts in these programs; an unknown owner keeps
    // Qt's own rule.
    return true;
}

class TModalShortcutBlock : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && !MayAct(watched, modal);
    }
};

} // namespace

void BlockShortcutsBehindModalWindows()
{
    InstallApplicationFilterOnce<TModalShortcutBlock>();
}

} // namespace vexa
