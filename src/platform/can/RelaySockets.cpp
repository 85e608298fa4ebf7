/*
 * Finds the virtual bus relay's TCP sockets among the process's own file descriptors and sets
 * TCP_NODELAY on them. VirtualBusPort derives the port from the interface name.
 * SetNoDelayOnRelaySockets walks /proc/self/fd and keeps only stream sockets whose local end is a
 * loopback address on that port.
 */
#include "platform/can/RelaySockets.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vexa {

namespace {

// The loopback port of a socket's own end; 0 for anything else.
uint16_t LoopbackPortOf(int fd)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    // A descriptor that is no socket fails here and yields 0, so files and pipes are passed over.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127 ? ntohs(v4.sin_port) : 0;
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        const bool loopback = IN6_IS_ADDR_LOOPBACK(&v6.sin6_addr) ||
                              (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr) && v6.sin6_addr.s6_addr[12] == 127);
        return loopback ? ntohs(v6.sin6_port) : 0;
    }
    return 0;
}

bool IsStreamSocket(int fd)
{
    int type = 0;
    socklen_t length = sizeof(type);
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

} // namespace

uint16_t VirtualBusPort(const QString& interfaceName)
{
    const QUrl url(interfaceName, QUrl::StrictMode);
    // A plain name such as "can0" is no valid tcp URL, and a URL without a port reports -1, so
    // both fall back to the default.
    if (url.isValid() && url.scheme() == QLatin1String("tcp") && url.port() > 0 && url.port() <= 0xFFFF)
        return static_cast<uint16_t>(url.port());
    return DefaultVirtualBusPort;
}

int SetNoDelayOnRelaySockets(uint16_t port)
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return 0;
    const int own = ::dirfd(folder);
    int set = 0;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which strtol cannot read, and the directory stream's own descriptor,
        // which is open while it is read.
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        if (!IsStreamSocket(int(fd)) || LoopbackPortOf(int(fd)) != port)
            continue;
        const int on = 1;
        if (::setsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0)
            ++set;
    }
    ::closedir(folder);
    return set;
}

} // namespace vexa
