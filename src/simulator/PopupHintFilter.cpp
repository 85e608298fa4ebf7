/*
 * Installed on the whole application when built and removed when destroyed, this filter swallows
 * every tooltip event while hints are switched off.
 */
#include "simulator/PopupHintFilter.h"

#include <QCoreApplication>
#include <QEvent>

namespace vexa::sim {

TPopupHintFilter::TPopupHintFilter(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TPopupHintFilter::~TPopupHintFilter()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool TPopupHintFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so no hint appears.
    if (!shown_ && event->type() == QEvent::ToolTip)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace vexa::sim
