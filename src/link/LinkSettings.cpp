/*
 * Turns the stored "Communication" values into a TLinkSettings and maps a port value to a device
 * path. Each numeric value is read as a 64-bit integer. A value that does not parse falls back to
 * its default, and one out of range is clamped before it is narrowed.
 */
#include "link/LinkSettings.h"

#include <algorithm>

namespace vexa {

namespace {

uint32_t ReadTimeout(QSettings& settings, const char* name, uint32_t fallback)
{
    bool ok = false;
    qlonglong value = settings.value(QLatin1String(name), qlonglong(fallback)).toLongLong(&ok);
    if (!ok)
        value = fallback;
    // Clamping in 64 bits before the cast matters for negative values: a stored -1 becomes
    // MinTimeout (112) instead of wrapping to 4294967295.
    return static_cast<uint32_t>(std::clamp<qlonglong>(value, MinTimeout, MaxTimeout));
}

} // namespace

TLinkSettings ReadLinkSettings(QSettings& settings)
{
    TLinkSettings s;
    settings.beginGroup(QStringLiteral("Communication"));
    QString port = settings.value(QStringLiteral("ComPort"), QStringLiteral("1")).toString().trimmed();
    // A blank value keeps the default "1" rather than leaving an empty port name.
    if (!port.isEmpty())
        s.ComPort = port;
    bool ok = false;
    qlonglong baud = settings.value(QStringLiteral("BaudRate"), DefaultBaudRate).toLongLong(&ok);
    s.BaudRate = ok ? static_cast<int32_t>(std::clamp<qlonglong>(baud, MinBaudRate, MaxBaudRate)) : DefaultBaudRate;
    s.NormalTimeout = ReadTimeout(settings, "NormalTimeout", DefaultNormalTimeout);
    s.BaudTimeout = ReadTimeout(settings, "BaudTimeout", DefaultBaudTimeout);
    s.FlashTimeout = ReadTimeout(settings, "FlashTimeout", DefaultFlashTimeout);
    settings.endGroup();
    return s;
}

QString ComPortToDevice(const QString& comPort)
{
    QString value = comPort.trimmed();
    bool isNumber = false;
    qlonglong number = value.toLongLong(&isNumber);
    if (value.isEmpty() || isNumber)
        return QStringLiteral("/dev/ttyS%1").arg(std::max<qlonglong>(number, 1) - 1);
    return value;
}

} // namespace vexa
