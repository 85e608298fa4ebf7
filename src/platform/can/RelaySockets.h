#pragma once
// The virtual bus's relay: Qt's virtual CAN plug-in lets the first node on a
// port host the bus in its process (a TCP server on that loopback port that
// passes every frame to the other nodes). The plug-in gives no access to the
// relay's sockets; the process's own descriptors do.

#include <QString>

#include <cstdint>

namespace vexa {

// Qt's port of a virtual bus named without a URL ("can0").
inline constexpr uint16_t DefaultVirtualBusPort = 35468;

// The TCP port of a virtual bus: the URL's port, else the plug-in's default.
uint16_t VirtualBusPort(const QString& interfaceName);

// Sets TCP_NODELAY on every TCP socket of this process whose own end is the
// loopback port `port`: the relay's listening socket (the connections it
// accepts later take the setting over from it) and the connections it has
// accepted. Returns how many sockets it set; 0 when this process does not host
// the bus.
int SetNoDelayOnRelaySockets(uint16_t port);

} // namespace vexa
