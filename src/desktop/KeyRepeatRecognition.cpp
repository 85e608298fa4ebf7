#include "desktop/KeyRepeatRecognition.h"

#include "desktop/ApplicationFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace vexa {

namespace {

// What makes one key stroke the same as another.
struct TKeyStroke {
    int Key = 0;
    quint32 ScanCode = 0;
    Qt::KeyboardModifiers Modifiers;
    quint64 Time = 0;

    static TKeyStroke Of(const QKeyEvent& event)
    {
        return {event.key(), event.nativeScanCode(), event.modifiers(), event.timestamp()};
    }
    bool operator==(const TKeyStroke&) const = default;
};

// The window a key event is for: it comes to the window first, then to its
// focus widget and up through the widget's parents.
QWindow* WindowOf(QObject* receiver)
{
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window;
    if (const auto* widget = qobject_cast<const QWidget*>(receiver))
        return widget->window()->windowHandle();
    return nullptr;
}

class TKeyRepeatRecognition : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only what the window system delivers; the repeat handed on below
        // is sent by the program.
        if (!event->spontaneous())
            return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Input without the window system's time (a test's own) has nothing
        // to go by.
        if (key->isAutoRepeat() || key->timestamp() == 0)
            return false;
        const TKeyStroke stroke = TKeyStroke::Of(*key);
        if (event->type() == QEvent::KeyRelease) {
            released_ = stroke;
            return false;
        }
        // Seen again on its way up: it was handed on already.
        if (stroke == handedOn_)
            return true;
        QWindow* window = WindowOf(watched);
        if (stroke != released_) {
            pressedKey_ = key->key();
            pressedIn_ = window;
            return false;
        }
        if (pressedKey_ == key->key() && pressedIn_ && pressedIn_ == window)
            return false;
        handedOn_ = stroke;
        QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                         key->nativeModifiers(), key->text(), true, key->count(), key->device());
        repeat.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(watched, &repeat);
        return true;
    }

private:
    std::optional<TKeyStroke> released_;
    std::optional<TKeyStroke> handedOn_;
    // The key last pressed, and the window it was pressed in.
    int pressedKey_ = 0;
    QPointer<QWindow> pressedIn_;
};

} // namespace

void RecogniseKeyRepeats()
{
    InstallApplicationFilterOnce<TKeyRepeatRecognition>();
}

} // namespace vexa
