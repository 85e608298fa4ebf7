/*
 * Prefixes a status text with its line: "Modem", the port name, or "COM" plus the port when it
 * parses as a number.
 */
#include "tool/LinkStatusText.h"

namespace vexa {

QString LinkStatusText(const QString& comPort, bool modem, const QString& text)
{
    if (modem)
        return QStringLiteral("Modem: ") + text;
    bool isNumber = false;
    comPort.toInt(&isNumber);
    const QString line = isNumber ? QStringLiteral("COM") + comPort : comPort;
    return line + QStringLiteral(": ") + text;
}

} // namespace vexa
