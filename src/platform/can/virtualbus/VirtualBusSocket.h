#pragma once
// How every connection of a virtual CAN bus is set up, at the host's end and
// at a node's: Qt keeps at most VirtualBusReadBufferSize bytes read of it
// before the program takes them (what a node writes faster waits in the
// system's buffers, not in our memory), and each line goes out at once, not
// after the acknowledgement of the one before.

#include <QtGlobal>

class QAbstractSocket;

namespace vexa {

inline constexpr qint64 VirtualBusReadBufferSize = 64 * 1024;

// Sets up a connected socket.
void SetUpVirtualBusSocket(QAbstractSocket& socket);

} // namespace vexa
