#pragma once
// What an interface is opened on: the Qt Serial Bus plug-in, the interface's
// name within it, the bit rate and the length of the receive queue.

#include <QString>

namespace vexa {

struct TCanConfig {
    QString plugin = QStringLiteral("socketcan");
    // "can0", an adapter's name, or for "virtualcan" also tcp://127.0.0.1:PORT/can0.
    QString interfaceName = QStringLiteral("can0");
    int bitRate = 250000;
    int queueLength = 200;
};

// The plug-ins the layer is made for.
inline constexpr const char* SocketCanPlugin = "socketcan";
inline constexpr const char* PeakCanPlugin = "peakcan";
inline constexpr const char* VirtualCanPlugin = "virtualcan";

// A virtual bus named by URL must stay on this machine: tcp://<loopback>:<port>/canN.
bool IsLoopbackVirtualBusUrl(const QString& name);

} // namespace vexa
