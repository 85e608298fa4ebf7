#include "tool/SatelliteWindows.h"

#include "desktop/FramePlacement.h"
#include "tool/ToolProperties.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace vexa {

namespace {

constexpr const char* OwnerProperty = "vexaSatelliteOwner";
constexpr const char* TypeProperty = "vexaSatelliteType";

// The kind of window a satellite is while it stays above its owner: the
// tool or dialog window it was made as.
Qt::WindowType OnTopType(const QWidget* window)
{
    const auto type = static_cast<Qt::WindowType>(window->property(TypeProperty).toInt());
    return type == Qt::Window ? Qt::Tool : type;
}

// While a satellite becomes another kind of window it is hidden and shown
// again by the program, not by the user: the window is not told, so it does
// not store or reload its place as if the user had closed and opened it.
class TRetypingQuietly : public QObject {
public:
    explicit TRetypingQuietly(QWidget* window) : window_(window) { window_->installEventFilter(this); }
    ~TRetypingQuietly() override { window_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == window_ && !event->spontaneous() &&
               (event->type() == QEvent::Show || event->type() == QEvent::Hide);
    }

private:
    QWidget* window_;
};

void SetOnTop(QWidget* window, bool onTop)
{
    TRetypingQuietly quietly(window);
    const Qt::WindowType type = onTop ? OnTopType(window) : Qt::Window;
    const Qt::WindowFlags flags =
        (window->windowFlags() & ~(Qt::WindowType_Mask | Qt::WindowStaysOnTopHint)) | type;
    const bool shown = window->isVisible();
    if (window->windowFlags() != flags) {
        // A window with a stored place keeps its frame's (Qt's own corner of
        // a window made anew is the client's).
        TFramePlace* framePlace = FramePlaceIfAny(window);
        const QPoint place = framePlace ? framePlace->Corner() : window->pos();
        // A new kind of window is a new native window: it is hidden.
        window->setWindowFlags(flags);
        if (framePlace)
            framePlace->Restore(place);
        else
            window->move(place);
    }
    // The window manager keeps a tool window above the window it belongs to,
    // and reads that owner when the window appears: it is set before.
    QWindow* ownerHandle = nullptr;
    QWidget* owner = SatelliteOwner(window);
    if (onTop && owner) {
        owner->winId();
        ownerHandle = owner->windowHandle();
    }
    window->winId();
    QWindow* handle = window->windowHandle();
    if (handle && handle->transientParent() != ownerHandle)
        handle->setTransientParent(ownerHandle);
    if (shown && !window->isVisible())
        window->show();
}

} // namespace

void MarkSatelliteWindow(QWidget* window, QWidget* mainWindow)
{
    if (!window)
        return;
    if (!IsSatelliteWindow(window))
        window->setProperty(TypeProperty, static_cast<int>(window->windowType()));
    window->setProperty(OwnerProperty, QVariant::fromValue(QPointer<QWidget>(mainWindow)));
    SetOnTop(window, ToolProperties.alwaysOnTop);
}

bool IsSatelliteWindow(const QWidget* window) { return window && window->property(TypeProperty).isValid(); }

QWidget* SatelliteOwner(const QWidget* window)
{
    return window ? window->property(OwnerProperty).value<QPointer<QWidget>>().data() : nullptr;
}

void SetSatellitesOnTop(bool onTop)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsSatelliteWindow(window))
            SetOnTop(window, onTop);
}

} // namespace vexa
