#include "desktop/FirstPlace.h"

#include "desktop/FramePlacement.h"

#include <QSettings>
#include <QString>
#include <QWidget>

namespace vexa {

namespace {

// The place the finder gives for the window's frame as it is now.
QRect FoundPlace(const TFirstPlace::TFinder& finder, const QWidget& window)
{
    const QSize frame = window.frameGeometry().size();
    const QSize margins = frame - window.size();
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint()) + margins;
    return finder(frame, least);
}

} // namespace

void TFirstPlace::ReadStored(const QSettings& settings, const QString& section)
{
    stored_ = settings.contains(section + QStringLiteral("/Left")) || settings.contains(section + QStringLiteral("/Top"));
}

void TFirstPlace::Apply(QWidget& window)
{
    if (applied_)
        return;
    applied_ = true;
    if (stored_ || !finder_)
        return;
    PutFrame(&window, FoundPlace(finder_, window));
    // Under a window manager the frame may land a title bar higher, over the
    // menus it is to leave free, and its title and borders make it larger
    // than it was when placed: once framed it goes to the place found for
    // the frame.
    PlaceFrameOnceFramed(&window, [finder = finder_](const QWidget& framed) { return FoundPlace(finder, framed); });
}

} // namespace vexa
