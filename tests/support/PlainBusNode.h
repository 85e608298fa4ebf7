#pragma once
// A node of a virtual CAN bus on a plain socket of this machine, without Qt:
// for the tests and benchmarks of a host's bounds, which need nodes that never
// read and senders that write as fast as the host takes their lines.

#include <cstdint>
#include <string_view>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vexa::test {

// Connects to the host on 127.0.0.1:port without joining a channel; the
// socket, or -1. A receive buffer of `receiveBuffer` bytes (0: the system's)
// makes a node that never reads fill sooner.
inline int ConnectToBusAsPlainSocket(uint16_t port, int receiveBuffer = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Connects as above and joins can0; the socket, or -1.
inline int JoinBusAsPlainNode(uint16_t port, int receiveBuffer = 0)
{
    const int fd = ConnectToBusAsPlainSocket(port, receiveBuffer);
    constexpr std::string_view join = "connect:can0\n";
    if (fd >= 0 && ::send(fd, join.data(), join.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(join.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of `bytes`; false when the connection failed.
inline bool WriteToBus(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Lets this process open `files` files at once, where the system allows it
// (a test with both ends of hundreds of connections); false where it does not.
inline bool AllowOpenFiles(rlim_t files)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    limit.rlim_cur = std::max(limit.rlim_cur, std::min(limit.rlim_max, files));
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= files;
}

} // namespace vexa::test
