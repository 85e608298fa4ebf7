#include "desktop/FirstPlace.h"

#include "desktop/FramePlacement.h"

#include <QSettings>
#include <QString>
#include <QWidget>

namespace vexa {

namespace {

// The place the finder gives for the window's frame as it is now.
QRect FoundPlace(const TFirstPlace::TFinder& finder, const TFirstPlace::TLeastSize& leastSize, const QWidget& window)
{
    const QMargins margins = FrameMargins(window);
    const QSize frame = window.size().grownBy(margins);
    const QSize least = leastSize ? leastSize(window) : window.minimumSize().expandedTo(window.minimumSizeHint());
    return finder(frame, least.grownBy(margins));
}

} // namespace

void TFirstPlace::ReadStored(const QSettings& settings, const QString& section, QWidget& window)
{
    const QString left = section + QStringLiteral("/Left");
    const QString top = section + QStringLiteral("/Top");
    stored_ = settings.contains(left) || settings.contains(top);
    if (stored_)
        FramePlace(&window).Restore(QPoint(settings.value(left, 0).toInt(), settings.value(top, 0).toInt()));
}

void TFirstPlace::WriteStored(QSettings& settings, const QString& section, QWidget& window) const
{
    if (!HasPlace())
        return;
    const QPoint corner = FramePlace(&window).Corner();
    settings.setValue(section + QStringLiteral("/Top"), corner.y());
    settings.setValue(section + QStringLiteral("/Left"), corner.x());
}

void TFirstPlace::Apply(QWidget& window)
{
    if (applied_)
        return;
    applied_ = true;
    if (stored_ || !finder_)
        return;
    // Its title and borders make the frame larger once the window manager has
    // framed the window: the place is found again for the frame then.
    FramePlace(&window).Place(
        [finder = finder_, least = least_](const QWidget& framed) { return FoundPlace(finder, least, framed); });
}

} // namespace vexa
