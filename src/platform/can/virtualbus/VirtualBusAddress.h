#pragma once
// Where a virtual CAN bus is, from the names Qt's "virtualcan" plug-in takes:
// "can0" ... "can9" (a channel of the bus on the plug-in's default port of
// this machine) or tcp://HOST:PORT/can0, whose host must be this machine.

#include <QHostAddress>
#include <QString>

#include <cstdint>
#include <optional>

namespace vexa {

// The plug-in's port of a bus named without a URL ("can0").
inline constexpr uint16_t DefaultVirtualBusPort = 35468;

// The TCP port of a virtual bus: the URL's port, else the plug-in's default.
uint16_t VirtualBusPort(const QString& interfaceName);

struct TVirtualBusAddress {
    QString Host;  // "127.0.0.1", "localhost", "::1" ...
    uint16_t Port = DefaultVirtualBusPort;
    int Channel = 0;  // canN
};

// The bus that `interfaceName` names; none when it is neither form or names a
// host other than this machine.
std::optional<TVirtualBusAddress> ReadVirtualBusAddress(const QString& interfaceName);

// Where a host of the bus listens, so that a node that takes the same name
// finds it: the address the URL names (::1, 127.0.0.2 ...), else 127.0.0.1
// (also for "localhost", which a node tries address by address).
QHostAddress VirtualBusListenAddress(const QString& interfaceName);

// "127.0.0.1:35468", "[::1]:35468".
QString VirtualBusEndpointText(const QHostAddress& address, uint16_t port);

} // namespace vexa
