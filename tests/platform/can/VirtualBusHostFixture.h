#pragma once
// Our host of the virtual bus on a free port of its own, on the CAN driver
// thread as the programs host it, for the tests of its lines and its bounds;
// and the nodes those tests put on it, which speak the bus's lines over TCP
// directly.
#include "CanBusPeer.h"
#include "PlainBusNode.h"
#include "WaitUntil.h"
#include "platform/can/CanDriverThread.h"
#include "platform/can/virtualbus/VirtualBusHost.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>

namespace vexa {

// A node on the bus that writes and reads the lines itself.
class TRawNode {
public:
    TRawNode(uint16_t port, const QByteArray& join)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        connected_ = socket_.waitForConnected(5000);
        if (connected_ && !join.isEmpty())
            Write(join);
    }

    bool Connected() const { return connected_; }

    void Write(const QByteArray& bytes)
    {
        socket_.write(bytes);
        while (socket_.bytesToWrite() > 0 && socket_.waitForBytesWritten(5000)) {
        }
    }

    // What arrived within `ms`, or until what arrived ends with `last`.
    QByteArray Read(int ms, const QByteArray& last = QByteArray())
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!last.isEmpty() && received_.endsWith(last))
                break;
            if (socket_.waitForReadyRead(10))
                received_ += socket_.readAll();
        }
        received_ += socket_.readAll();
        return std::exchange(received_, QByteArray());
    }

    QTcpSocket& Socket() { return socket_; }

private:
    QTcpSocket socket_;
    QByteArray received_;
    bool connected_ = false;
};

// The host on a free port of its own, on the CAN driver thread.
class VirtualBusHostTest : public testing::Test {
protected:
    void SetUp() override
    {
        port = test::FreeTcpPort();
        RunOnCanDriver([this] {
            host = HostVirtualBus(test::TestBusUrl(port), CanDriverAnchor(), [this](const QString& note) {
                std::lock_guard<std::mutex> lock(mutex);
                notes.push_back(note);
            });
        });
        ASSERT_NE(host, nullptr);
        ASSERT_EQ(host->Port(), port);
    }

    void TearDown() override
    {
        RunOnCanDriver([this] { delete host; });
    }

    // Writes a probe frame from `from` until `to` receives it: the host has
    // taken both nodes in.
    static bool AwaitJoined(TRawNode& from, TRawNode& to)
    {
        for (int i = 0; i < 60; ++i) {
            from.Write("can0:2040##\n");
            if (to.Read(50, "2040##\n").endsWith("2040##\n"))
                return true;
        }
        return false;
    }

    std::vector<QString> Notes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return notes;
    }

    uint16_t port = 0;
    TVirtualBusHost* host = nullptr;
    std::mutex mutex;
    std::vector<QString> notes;
};

// A node on a plain socket that reads all the time and counts the lines, and
// whether one of them was `mark`.
class TReadingNode {
public:
    explicit TReadingNode(uint16_t port) : fd_(test::JoinBusAsPlainNode(port))
    {
        thread_ = std::thread([this] {
            std::string pending;
            std::vector<char> chunk(1 << 16);
            pollfd wait{fd_, POLLIN, 0};
            while (reading_) {
                if (::poll(&wait, 1, 20) <= 0)
                    continue;
                const ssize_t n = ::recv(fd_, chunk.data(), chunk.size(), 0);
                if (n <= 0)
                    break;
                pending.append(chunk.data(), static_cast<size_t>(n));
                size_t start = 0;
                for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
                    if (pending.compare(start, end - start, mark_) == 0)
                        marked_ = true;
                    ++lines_;
                    start = end + 1;
                }
                pending.erase(0, start);
            }
        });
    }
    ~TReadingNode()
    {
        reading_ = false;
        thread_.join();
        ::close(fd_);
    }
    int Socket() const { return fd_; }
    uint64_t Lines() const { return lines_; }
    bool Marked() const { return marked_; }
    static constexpr const char* Mark = "2041##";

private:
    int fd_;
    std::string mark_ = Mark;
    std::atomic<bool> reading_{true};
    std::atomic<uint64_t> lines_{0};
    std::atomic<bool> marked_{false};
    std::thread thread_;
};

// A sender that writes valid frames on can0 as fast as the host takes them,
// from its construction to its destruction, and counts the frames the
// system has taken from it.
class TFlood {
public:
    explicit TFlood(int sender) : sender_(sender)
    {
        std::string burst;
        for (int i = 0; i < 2000; ++i)
            burst += Line;
        thread_ = std::thread([this, burst] {
            while (flooding_) {
                const ssize_t n = ::send(sender_, burst.data(), burst.size(), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                // The bursts are whole lines, so the count of lines is exact at every burst's end.
                bytes_ += uint64_t(n);
            }
        });
    }
    ~TFlood() { Stop(); }
    void Stop()
    {
        flooding_ = false;
        if (thread_.joinable())
            thread_.join();
    }
    // The frames written so far (the last one may be partly written).
    uint64_t Frames() const { return bytes_ / (sizeof Line - 1); }

private:
    static constexpr char Line[] = "can0:1000##0102030405060708\n";
    int sender_;
    std::atomic<bool> flooding_{true};
    std::atomic<uint64_t> bytes_{0};
    std::thread thread_;
};

} // namespace vexa
