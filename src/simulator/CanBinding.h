#pragma once
// What the simulator keeps of its one CAN interface: the interface object, the
// plug-in and the interface's name and bit rate from the settings group "CAN",
// and how an interface is found and configured.
//
//   "CAN"/"Plugin"     socketcan (also peakcan, or virtualcan for Qt's bus over TCP)
//   "CAN"/"Interface"  can0 (for virtualcan also tcp://127.0.0.1:PORT/can0)
//   "CAN"/"BitRate"    250000

#include "platform/can/CanInterface.h"

#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>

namespace vexa::sim {

// The simulator's interface, for every part that reads or writes the bus.
TCanInterface& CanBus();

// The interface's name (changed by the probe), plug-in and bit rate.
extern QString CanInterfaceName;
extern QString CanPluginName;
extern int CanBaudRate;

// True from the program's start; cleared when the interface could not be
// started: the receive thread then never runs (until the CAN light restarts it).
extern bool CanActive;

inline constexpr int CanReadQueueLength = 200;
inline constexpr int CanProbeHighest = 32;

// Reads the group "CAN" into the three globals above.
void ReadCanSettings(QSettings& settings);

// Configures CanInterfaceName on CanPluginName with CanBaudRate and the read
// queue of 200 frames.
TCanStatus ConfigureCanInterface();

// The name OpenCanInterface configures: `configured` when it exists; else the
// first of can0, can1 ... can32 (upward) or can32 ... can0 (downward) that
// exists, or the last tried when none does. `tried` gets every name asked.
QString FindCanInterfaceName(const QString& configured, bool upward,
                             const std::function<bool(const QString&)>& exists, QStringList* tried = nullptr);

// Finds the interface (FindCanInterfaceName over the plug-in's interfaces),
// makes it CanInterfaceName and configures it. The interface stays closed.
TCanStatus OpenCanInterface(bool upward);

} // namespace vexa::sim
