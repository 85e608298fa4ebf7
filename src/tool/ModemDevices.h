#pragma once
// The modem layer's side of the program properties: the devices it knows and
// their own configuration dialog (the main window's modem call provides them;
// without them no device is listed and none can be configured).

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
