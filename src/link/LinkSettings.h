#pragma once
// The link's values in the "Communication" section of the tool's settings, with
// their defaults and limits.

#include <QSettings>
#include <QString>

#include <cstdint>

namespace vexa {

inline constexpr int32_t DefaultBaudRate = 57600;
inline constexpr int32_t MinBaudRate = 300;
inline constexpr int32_t MaxBaudRate = 921600;
inline constexpr uint32_t DefaultNormalTimeout = 250;
inline constexpr uint32_t DefaultBaudTimeout = 500;
inline constexpr uint32_t DefaultFlashTimeout = 10000;
// Time-outs below this are raised to it; above the maximum they are cut.
inline constexpr uint32_t MinTimeout = 112;
inline constexpr uint32_t MaxTimeout = 600000;

struct TLinkSettings {
    // The "ComPort" value as the user gave it: a device path, or the old port
    // number (COM1 = 1).
    QString ComPort = QStringLiteral("1");
    int32_t BaudRate = DefaultBaudRate;
    uint32_t NormalTimeout = DefaultNormalTimeout;
    uint32_t BaudTimeout = DefaultBaudTimeout;
    uint32_t FlashTimeout = DefaultFlashTimeout;
};

// Reads the "Communication" group; missing values get their defaults, values out
// of range are clamped.
TLinkSettings ReadLinkSettings(QSettings& settings);

// The device of a "ComPort" value: a path stays as it is; the old number n
// (1 when missing or below 1) becomes /dev/ttyS<n-1>.
QString ComPortToDevice(const QString& comPort);

} // namespace vexa
