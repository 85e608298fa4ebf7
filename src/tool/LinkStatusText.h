#pragma once
// The text of the status bar's link-status panel: which line the status is of,
// then the status itself.

#include <QString>

namespace vexa {

// "Modem: <text>" on a modem link. On the serial port, a port given by its old
// number n reads "COM<n>: <text>"; a port given by its device path reads
// "<path>: <text>", which is how the user named it.
QString LinkStatusText(const QString& comPort, bool modem, const QString& text);

} // namespace vexa
