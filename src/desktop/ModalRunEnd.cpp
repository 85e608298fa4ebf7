/*
 * Repairs the state a modal run leaves behind. It closes leftover popups, then restores an active
 * window, trying first the top-level window the window system focused and then the dialog's owner
 * window.
 */
#include "desktop/ModalRunEnd.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>

namespace vexa {

namespace {

void CloseOpenPopups()
{
    // Loops, since closing one popup can leave another beneath it active.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            popup->hide();
        // A popup that will not go ends the loop.
        if (QApplication::activePopupWidget() == popup)
            return;
    }
}

// The visible top-level widget whose native window the window system focused.
QWidget* FocusedTopLevel()
{
    const QWindow* focused = QGuiApplication::focusWindow();
    if (!focused)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == focused && widget->isVisible())
            return widget;
    return nullptr;
}

} // namespace

void SettleAfterModalRun(const QWidget& Dialog)
{
    CloseOpenPopups();
    // An active window means focus already works, so there is nothing to repair.
    if (QApplication::activeWindow())
        return;
    if (QWidget* focused = FocusedTopLevel()) {
        QApplication::setActiveWindow(focused);
        return;
    }
    // The owner is the top-level window of the dialog's parent; a parentless dialog leaves nothing
    // to activate.
    QWidget* owner = Dialog.parentWidget() ? Dialog.parentWidget()->window() : nullptr;
    if (owner && owner->isVisible())
        owner->activateWindow();
}

int ExecSettled(QDialog& Dialog)
{
    const int result = Dialog.exec();
    SettleAfterModalRun(Dialog);
    return result;
}

} // namespace vexa
