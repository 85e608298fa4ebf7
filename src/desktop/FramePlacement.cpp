#include "desktop/FramePlacement.h"

#include <QTimer>
#include <QWidget>

namespace vexa {

void PlaceFrameOnceFramed(QWidget* window, QPoint corner)
{
    QTimer::singleShot(100, window, [window, corner] {
        if (window->windowState() == Qt::WindowNoState && window->frameGeometry().topLeft() != corner)
            window->move(corner);
    });
}

} // namespace vexa
