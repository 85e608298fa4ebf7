#include "desktop/FirstPlace.h"

#include "desktop/FramePlacement.h"

#include <QWidget>

namespace vexa {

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
