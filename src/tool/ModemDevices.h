#pragma once
// The modem layer's side of the program properties: the devices it knows and
// their own configuration dialog. Until the modem connection is part of the
// program nobody provides them: no device is listed and none can be configured.

#include <QString>
#include <QStringList>

#include <functional>

namespace vexa {

struct TModemDevices {
    std::function<QStringList()> deviceList;
    // Selects the named device and opens its configuration dialog.
    std::function<void(const QString&)> configureDevice;

    QStringList Devices() const { return deviceList ? deviceList() : QStringList(); }
};

} // namespace vexa
