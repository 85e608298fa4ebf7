#include "desktop/FirstPlace.h"

#include "desktop/FramePlacement.h"

#include <QSettings>
#include <QString>
#include <QWidget>

namespace vexa {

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
    const QPoint corner = finder_(window.frameGeometry().size());
    window.move(corner);
    // Under a window manager the frame may land a title bar higher, over
    // the menus it is to leave free: once framed it goes to the corner.
    PlaceFrameOnceFramed(&window, corner);
}

} // namespace vexa
