#include "desktop/RedoKey.h"

#include "desktop/ApplicationFilter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

namespace vexa {

namespace {

// The redo of the field the key went to; empty for anything else, and for a
// field that cannot be changed.
std::function<void()> RedoOf(QObject* receiver)
{
    if (auto* combo = qobject_cast<QComboBox*>(receiver))
        receiver = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(receiver); line && !line->isReadOnly())
        return [line] { line->redo(); };
    if (auto* memo = qobject_cast<QPlainTextEdit*>(receiver); memo && !memo->isReadOnly())
        return [memo] { memo->redo(); };
    if (auto* text = qobject_cast<QTextEdit*>(receiver); text && !text->isReadOnly())
        return [text] { text->redo(); };
    return {};
}

bool IsCtrlY(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Y && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

class TRedoKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        if (!IsCtrlY(*static_cast<QKeyEvent*>(event)))
            return false;
        const std::function<void()> redo = RedoOf(watched);
        if (!redo)
            return false;
        // The field takes the key before any shortcut of its window.
        event->accept();
        if (type == QEvent::KeyPress)
            redo();
        return true;
    }
};

} // namespace

void TakeCtrlYAsRedo()
{
    InstallApplicationFilterOnce<TRedoKey>();
}

} // namespace vexa
