#pragma once
// The box shown when the serial port does not open, at start and when it is
// chosen in the properties dialog. It names the device and says where the port
// is chosen, so the user can put it right.

#include "link/LinkPort.h"

#include <QString>

namespace vexa {

// comPort is the "ComPort" value as set (a number or a device path), failure
// the link's text for what went wrong, settingsFile the file of the settings.
QString PortMessageText(const QString& comPort, TPortOpenResult result, const QString& failure,
                        const QString& settingsFile);

} // namespace vexa
