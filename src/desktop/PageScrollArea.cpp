#include "desktop/PageScrollArea.h"

#include <QEvent>

namespace vexa {

TPageScrollArea::TPageScrollArea(QWidget* page, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(page);
    // The page keeps the look of the sheet it lies on.
    viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    FollowPage();
}

bool TPageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The area asks for the page's size: the window's layout learns when it changes.
    if (watched == widget() &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        FollowPage();
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void TPageScrollArea::FollowPage()
{
    // A hidden page leaves an empty sheet: nothing to scroll.
    const QWidget* page = widget();
    const Qt::ScrollBarPolicy policy = page && !page->isHidden() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

QSize TPageScrollArea::sizeHint() const
{
    const QWidget* page = widget();
    const int frame = 2 * frameWidth();
    if (!page || page->isHidden())
        return {frame, frame};
    return page->minimumSizeHint().expandedTo(page->minimumSize()) + QSize(frame, frame);
}

} // namespace vexa
