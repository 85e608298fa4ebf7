#pragma once
// The box shown at start when the configured serial port does not open. It names
// the device and says where the port is chosen, so the user can put it right.

#include "link/LinkPort.h"

#include <QString>

namespace vexa {

// comPort is the "ComPort" value as set (a number or a device path), failure
// the link's text for what went wrong, settingsFile the file of the settings.
QString PortMessageText(const QString& comPort, TPortOpenResult result, const QString& failure,
                        const QString& settingsFile);

} // namespace vexa
