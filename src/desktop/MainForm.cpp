/*
 * Picks the main window from the top-level widgets: the first visible QMainWindow, else the first
 * hidden one.
 */
#include "desktop/MainForm.h"

#include <QApplication>
#include <QMainWindow>

namespace vexa {

QWidget* MainForm()
{
    // Without an application there are no top-level widgets to ask.
    if (!qApp)
        return nullptr;
    QWidget* hidden = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow*>(widget))
            continue;
        if (widget->isVisible())
            return widget;
        if (!hidden)
            hidden = widget;
    }
    return hidden;
}

} // namespace vexa
