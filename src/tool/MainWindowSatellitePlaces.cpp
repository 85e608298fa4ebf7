// The main window's side of the satellites' first places: what they must
// leave free (the menu bar and the tool bar) and where the screen ends.

#include "tool/MainWindow.h"

#include "editors/NavigatorForm.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace vexa {

namespace {

TFrameRect ToFrameRect(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

// The first screen row below the widget, or `fallback` for a hidden one.
int BottomOnScreen(const QWidget* widget, int fallback)
{
    if (!widget || !widget->isVisible())
        return fallback;
    return widget->mapToGlobal(QPoint(0, widget->height())).y();
}

} // namespace

TSatelliteSurroundings TMainWindow::SatelliteSurroundings() const
{
    TSatelliteSurroundings around;
    around.mainFrame = ToFrameRect(frameGeometry());
    const int clientTop = mapToGlobal(QPoint(0, 0)).y();
    around.menusBottom = std::max({clientTop, BottomOnScreen(menuBar(), clientTop), BottomOnScreen(toolBar_, clientTop)});
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    around.screen = shownOn ? ToFrameRect(shownOn->availableGeometry()) : around.mainFrame;
    around.navigatorWidth = navigator_ ? navigator_->frameGeometry().width() : 0;
    return around;
}

QRect TMainWindow::SatelliteFirstPlace(TSatelliteKind kind, QSize frameSize, QSize leastFrameSize) const
{
    const TFrameRect place = FirstSatellitePlace(kind, frameSize.width(), frameSize.height(), SatelliteSurroundings(),
                                                 {leastFrameSize.width(), leastFrameSize.height()});
    return {place.left, place.top, place.width, place.height};
}

} // namespace vexa
