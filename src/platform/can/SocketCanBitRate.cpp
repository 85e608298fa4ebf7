/*
 * Reads a SocketCAN interface's bit timing. When the rate differs, it stops the interface, sets
 * the rate and starts it again, and returns a reason when any step fails.
 */
#include "platform/can/SocketCanBitRate.h"

#include <libsocketcan.h>

#include <cerrno>
#include <cstring>

namespace vexa {

QString SetSocketCanBitRate(const QString& interfaceName, int bitRate)
{
    const QByteArray name = interfaceName.toLocal8Bit();
    struct can_bittiming timing;
    std::memset(&timing, 0, sizeof timing);
    if (can_get_bittiming(name.constData(), &timing) != 0)
        return QStringLiteral("the interface has no bit timing");
    // A matching rate returns at once, so a running interface is not stopped.
    if (timing.bitrate == static_cast<__u32>(bitRate))
        return QString();
    // The kernel changes the bit rate of a stopped interface only.
    if (can_do_stop(name.constData()) != 0)
        return QStringLiteral("not allowed to stop the interface: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    const int set = can_set_bitrate(name.constData(), static_cast<__u32>(bitRate));
    // errno is saved before can_do_start can overwrite it, and the interface is restarted whether
    // or not the rate was taken.
    const int setError = errno;
    can_do_start(name.constData());
    if (set != 0)
        return QStringLiteral("refused: %1").arg(QString::fromLocal8Bit(std::strerror(setError)));
    return QString();
}

} // namespace vexa
