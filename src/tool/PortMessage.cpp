/*
 * Builds the text of the error box shown when the serial port fails to open. A busy port gets a
 * fixed explanation, and any other result starts with the link's own failure text. Both are
 * followed by where the port is chosen and how "ComPort" is read in the settings file.
 */
#include "tool/PortMessage.h"

#include "link/LinkSettings.h"
#include "tool/ProgramTitle.h"

namespace vexa {

namespace {

// "1 (/dev/ttyS0)" for a number, the path alone for a path.
QString PortAndDevice(const QString& comPort)
{
    const QString device = ComPortToDevice(comPort);
    const QString value = comPort.trimmed();
    return value == device ? device : value + QStringLiteral(" (") + device + QLatin1Char(')');
}

} // namespace

QString PortMessageText(const QString& comPort, TPortOpenResult result, const QString& failure,
                        const QString& settingsFile)
{
    QString text;
    // The busy case ignores the failure argument and uses its own wording.
    if (result == TPortOpenResult::Busy)
        text = QStringLiteral("Serial port ") + PortAndDevice(comPort) +
               QStringLiteral(" is already open. Please close the program that is using the port or use another port.");
    else
        text = failure + QStringLiteral(": serial port ") + PortAndDevice(comPort) + QLatin1Char('.');
    // This tail is added in both cases and names the settings file that was passed in.
    text += QStringLiteral("\n\nChoose the port in File > \"Properties...\" (page \"Communication\"); ") +
            QString::fromLatin1(ApplicationTitle) +
            QStringLiteral(" works offline until it opens. The port is kept as the value \"ComPort\" of the section "
                           "\"Communication\" in ") +
            settingsFile +
            QStringLiteral(": a number n stands for /dev/ttyS<n-1>, a device path such as /dev/ttyUSB0 is used as it "
                           "is.");
    return text;
}

} // namespace vexa
