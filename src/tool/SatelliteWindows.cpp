#include "tool/SatelliteWindows.h"

#include "tool/ToolProperties.h"

#include <QApplication>
#include <QWidget>

namespace vexa {

namespace {

constexpr const char* SatelliteProperty = "vexaSatelliteWindow";

void SetOnTop(QWidget* window, bool onTop)
{
    if (window->testAttribute(Qt::WA_WState_Created) &&
        window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window's flags hides it.
    if (shown)
        window->show();
}

} // namespace

void MarkSatelliteWindow(QWidget* window)
{
    if (!window)
        return;
    window->setProperty(SatelliteProperty, true);
    SetOnTop(window, ToolProperties.alwaysOnTop);
}

bool IsSatelliteWindow(const QWidget* window) { return window && window->property(SatelliteProperty).toBool(); }

void SetSatellitesOnTop(bool onTop)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsSatelliteWindow(window))
            SetOnTop(window, onTop);
}

} // namespace vexa
