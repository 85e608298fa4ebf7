/*
 * Gives every private message one shared Qt event type and delivers messages by posting
 * TToolMessageEvent objects, which Qt deletes after delivery.
 */
#include "tool/ToolMessages.h"

#include <QApplication>
#include <QWidget>

namespace vexa {

QEvent::Type TToolMessageEvent::EventType()
{
    // Registered once, on first use.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void PostToolMessage(QObject* receiver, int message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, new TToolMessageEvent(message, wParam, lParam));
}

void BroadcastToolMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        PostToolMessage(window, message, wParam, lParam);
}

} // namespace vexa
