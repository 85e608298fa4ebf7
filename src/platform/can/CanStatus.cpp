/*
 * Turns a TCanStatus into the text users see, and appends the device's own explanation when one is
 * given.
 */
#include "platform/can/CanStatus.h"

namespace vexa {

QString CanStatusText(TCanStatus status, const QString& detail)
{
    QString text;
    switch (status) {
    case TCanStatus::Ok:
        // Ok returns before the detail is appended, so success never carries an explanation.
        return QStringLiteral("success");
    case TCanStatus::Timeout:
        text = QStringLiteral("Nothing within the wait time");
        break;
    case TCanStatus::Overrun:
        text = QStringLiteral("Frames lost: receive overrun");
        break;
    case TCanStatus::Closed:
        text = QStringLiteral("Interface closed");
        break;
    case TCanStatus::NoDevice:
        text = QStringLiteral("No such CAN plug-in or interface");
        break;
    case TCanStatus::Failed:
        text = QStringLiteral("Interface error");
        break;
    }
    // With an empty detail the bare text stands, e.g. a plain "Interface closed".
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}

} // namespace vexa
