#pragma once
// What an operation of the CAN layer reports.

#include <QString>

namespace vexa {

enum class TCanStatus {
    Ok,        // done
    Timeout,   // nothing arrived (or was written) within the wait
    Overrun,   // frames were lost on the way in: reset and start the interface
    Closed,    // the interface is not open or the bus has gone away
    NoDevice,  // the plug-in or the interface does not exist
    Failed,    // the device refused the operation (its text says why)
};

// "success" for Ok; otherwise a short text of the status, with the device's
// own explanation after ": " when there is one.
QString CanStatusText(TCanStatus status, const QString& detail = QString());

} // namespace vexa
