/*
 * Reads and writes the modem's entries of the "Communication" group, checking each value read:
 * commands are trimmed, the port rate must be positive and the dial time-out is kept between 1 and
 * 600 seconds. The device name is read and written with the full "Communication/TAPIDevice" key
 * instead of through beginGroup.
 */
#include "link/ModemSettings.h"

#include <algorithm>

namespace vexa {

namespace {

const QString Section = QStringLiteral("Communication");

// Longest dial time-out accepted (ten minutes), shortest one second.
constexpr int MinDialTimeout = 1;
constexpr int MaxDialTimeout = 600;

} // namespace

TModemSettings ReadModemSettings(QSettings& settings)
{
    // A default-constructed TModemSettings supplies every fallback, so the defaults live only in
    // the struct.
    const TModemSettings defaults;
    TModemSettings modem;
    settings.beginGroup(Section);
    // The init command may be blank after trimming; Dial then sends a bare AT.
    modem.InitCommand = settings.value(QStringLiteral("ModemInit"), defaults.InitCommand).toString().trimmed();
    modem.DialPrefix = settings.value(QStringLiteral("DialPrefix"), defaults.DialPrefix).toString().trimmed();
    bool ok = false;
    const int rate = settings.value(QStringLiteral("ModemBaudRate"), defaults.PortRate).toInt(&ok);
    // Zero, negative or non-numeric rates fall back to 57600.
    modem.PortRate = ok && rate > 0 ? rate : defaults.PortRate;
    const int timeout = settings.value(QStringLiteral("DialTimeout"), defaults.DialTimeoutSeconds).toInt(&ok);
    // Example: 0 becomes 1 second, and 3600 becomes 600.
    modem.DialTimeoutSeconds = ok ? std::clamp(timeout, MinDialTimeout, MaxDialTimeout) : defaults.DialTimeoutSeconds;
    settings.endGroup();
    // Unlike the init command, an empty dial prefix is replaced, since Dial writes prefix and
    // number as one line.
    if (modem.DialPrefix.isEmpty())
        modem.DialPrefix = defaults.DialPrefix;
    return modem;
}

void WriteModemSettings(QSettings& settings, const TModemSettings& modem)
{
    settings.beginGroup(Section);
    settings.setValue(QStringLiteral("ModemInit"), modem.InitCommand);
    settings.setValue(QStringLiteral("DialPrefix"), modem.DialPrefix);
    settings.setValue(QStringLiteral("ModemBaudRate"), modem.PortRate);
    settings.setValue(QStringLiteral("DialTimeout"), modem.DialTimeoutSeconds);
    settings.endGroup();
}

QString ReadModemDeviceName(QSettings& settings)
{
    return settings.value(Section + QStringLiteral("/TAPIDevice")).toString();
}

void WriteModemDeviceName(QSettings& settings, const QString& name)
{
    settings.setValue(Section + QStringLiteral("/TAPIDevice"), name);
}

} // namespace vexa
