/*
 * Applies the bus's read buffer cap and the low-delay option to one socket.
 */
#include "platform/can/virtualbus/VirtualBusSocket.h"

#include <QAbstractSocket>
#include <QVariant>

namespace vexa {

void SetUpVirtualBusSocket(QAbstractSocket& socket)
{
    socket.setReadBufferSize(VirtualBusReadBufferSize);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

} // namespace vexa
