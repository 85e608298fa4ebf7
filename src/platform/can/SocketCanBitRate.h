#pragma once
// Sets a SocketCAN interface's bit rate through libsocketcan. Needs the right
// to administer the network (CAP_NET_ADMIN); virtual interfaces have none.

#include <QString>

namespace vexa {

// Empty when the interface runs at `bitRate` afterwards; otherwise why not.
QString SetSocketCanBitRate(const QString& interfaceName, int bitRate);

} // namespace vexa
