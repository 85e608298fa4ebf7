#include "desktop/FirstPlace.h"

#include <QWidget>

namespace vexa {

void TFirstPlace::Apply(QWidget& window)
{
    if (applied_)
        return;
    applied_ = true;
    if (stored_ || !finder_)
        return;
    window.move(finder_(window.frameGeometry().size()));
}

} // namespace vexa
