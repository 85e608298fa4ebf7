#pragma once
// The modem's own values of the "Communication" settings: the command that
// prepares the modem, the command that dials, the rate between the computer
// and the modem, and how long a call may take to connect.

#include <QSettings>
#include <QString>

#include <cstdint>

namespace vexa {

struct TModemSettings {
    QString InitCommand = QStringLiteral("ATZ");
    QString DialPrefix = QStringLiteral("ATDT");
    int32_t PortRate = 57600;
    int DialTimeoutSeconds = 60;
};

TModemSettings ReadModemSettings(QSettings& settings);
void WriteModemSettings(QSettings& settings, const TModemSettings& modem);

// The modem device named by "TAPIDevice" (empty when none was chosen).
QString ReadModemDeviceName(QSettings& settings);
void WriteModemDeviceName(QSettings& settings, const QString& name);

} // namespace vexa
