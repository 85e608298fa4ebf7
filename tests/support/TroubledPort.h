#pragma once
// What else may sit on a virtual bus's port once its host has gone, as a
// user's machine has it, on plain sockets of 127.0.0.1 without Qt:
//
// TDroppingListener takes every connection and closes it after `dropAfterMs`
// (another program's server, a host that is full); TStuckListener listens but
// never accepts, its queue full, so that new connections hang unanswered (a
// host behind a firewall that drops packets). Both hold the port until they
// go.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace vexa::test {

// A socket listening on 127.0.0.1:port with the queue given; -1 when the port is taken.
inline int ListenOnLoopback(uint16_t port, int queue)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, queue) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class TDroppingListener {
public:
    TDroppingListener(uint16_t port, int dropAfterMs) : fd_(ListenOnLoopback(port, 64)), dropAfterMs_(dropAfterMs)
    {
        if (fd_ >= 0)
            thread_ = std::thread([this] { Run(); });
    }
    ~TDroppingListener()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    TDroppingListener(const TDroppingListener&) = delete;
    TDroppingListener& operator=(const TDroppingListener&) = delete;

    bool Listening() const { return fd_ >= 0; }
    // The connections taken (and closed) so far.
    int Taken() const { return taken_.load(); }

private:
    void Run()
    {
        while (!stop_) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            const int connection = ::accept(fd_, nullptr, nullptr);
            if (connection < 0)
                continue;
            ++taken_;
            if (dropAfterMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(dropAfterMs_));
            ::close(connection);
        }
    }

    int fd_ = -1;
    int dropAfterMs_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> taken_{0};
    std::thread thread_;
};

class TStuckListener {
public:
    explicit TStuckListener(uint16_t port) : fd_(ListenOnLoopback(port, 0))
    {
        if (fd_ < 0)
            return;
        // Connections that fill its queue: it never takes them, and the
        // system answers no further one.
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            fillers_.push_back(filler);
        }
    }
    ~TStuckListener()
    {
        for (const int filler : fillers_)
            ::close(filler);
        if (fd_ >= 0)
            ::close(fd_);
    }
    TStuckListener(const TStuckListener&) = delete;
    TStuckListener& operator=(const TStuckListener&) = delete;

    bool Listening() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::vector<int> fillers_;
};

} // namespace vexa::test
