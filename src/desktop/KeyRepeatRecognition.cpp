#include "desktop/KeyRepeatRecognition.h"

#include "desktop/ApplicationFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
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

class TKeyRepeatRecognition : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only what the window system delivers, as it comes to its window
        // (which hands it to its focus widget); the repeat handed on below is
        // sent by the program.
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !event->spontaneous())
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
        if (stroke != released_) {
            pressedKey_ = key->key();
            pressedIn_ = window;
            return false;
        }
        if (pressedKey_ == key->key() && pressedIn_ && pressedIn_ == window)
            return false;
        QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                         key->nativeModifiers(), key->text(), true, key->count(), key->device());
        repeat.setTimestamp(key->timestamp());
        QCoreApplication::sendEvent(window, &repeat);
        return true;
    }

private:
    std::optional<TKeyStroke> released_;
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
