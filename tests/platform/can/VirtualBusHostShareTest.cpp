// Our host's budget for the whole bus shared among nodes that read at every
// pace: nodes that read a little at a time and joined while the shares were
// large hold the whole budget once more nodes join, and a node that reads at
// full speed still gets its frames.
#include "VirtualBusHostFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace vexa {
namespace {

using namespace std::chrono_literals;

// Nodes that read a few bytes of their connections every few milliseconds:
// enough that their connections take bytes again and again, far too little
// to keep up with a flood.
class TSlowReaders {
public:
    explicit TSlowReaders(uint16_t port) : port_(port)
    {
        thread_ = std::thread([this] {
            std::vector<char> chunk(ReadBytes);
            while (reading_) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    for (const int fd : sockets_)
                        ::recv(fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
                }
                std::this_thread::sleep_for(20ms);
            }
        });
    }
    ~TSlowReaders()
    {
        reading_ = false;
        thread_.join();
        for (const int fd : sockets_)
            ::close(fd);
    }
    bool Join()
    {
        // A small receive buffer: the system holds little for them.
        const int fd = test::JoinBusAsPlainNode(port_, 4096);
        std::lock_guard<std::mutex> lock(mutex_);
        if (fd >= 0)
            sockets_.push_back(fd);
        return fd >= 0;
    }

private:
    static constexpr size_t ReadBytes = 256;
    uint16_t port_;
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::atomic<bool> reading_{true};
    std::thread thread_;
};

// What the reader received and what the sender wrote in the same second and a half.
struct TWindow {
    uint64_t received = 0;
    uint64_t sent = 0;
};

TWindow CountWindow(const TReadingNode& reader, const TFlood& flood)
{
    const uint64_t readBefore = reader.Lines();
    const uint64_t sentBefore = flood.Frames();
    std::this_thread::sleep_for(1500ms);
    return {reader.Lines() - readBefore, flood.Frames() - sentBefore};
}

TEST_F(VirtualBusHostTest, ANodeThatReadsKeepsItsRateBesideSlowReadersThatHoldTheWholeBudget)
{
    const int sender = test::JoinBusAsPlainNode(port);
    ASSERT_GE(sender, 0);
    TFlood flood(sender);

    // Slow readers join one by one, each filling its share while the shares
    // are large, until together they have held the whole budget.
    TSlowReaders slow(port);
    constexpr int SlowNodes = 10;
    constexpr qint64 MiB = 1 << 20;
    for (int joined = 1; joined <= SlowNodes; ++joined) {
        ASSERT_TRUE(slow.Join());
        ASSERT_TRUE(test::WaitUntil(
            [&] { return host->PeakHeldBytes() >= std::min<qint64>(joined * 3 * MiB, TVirtualBusHost::MaxHeldBytes - MiB); },
            test::LongWorkWaitMs))
            << joined << " slow readers, " << host->HeldBytes() << " bytes held";
    }

    // A node that reads at full speed joins now: it gets the frames the
    // sender writes, measured in one window, so a busy machine that slows
    // both slows them alike.
    TReadingNode fast(port);
    ASSERT_TRUE(test::WaitUntil([&] { return fast.Lines() > 0; }, 10000)) << "no frame reached the reading node";
    const TWindow window = CountWindow(fast, flood);
    ASSERT_GT(window.sent, 0u) << "the sender wrote nothing in the window";
    EXPECT_GE(window.received, window.sent / 4)
        << "in the same 1.5 s the reading node received " << window.received << " frames, the sender wrote "
        << window.sent;

    // The slow readers lost frames, not their connections, and the bus stayed
    // within its budget (and a line not yet ended of each node).
    EXPECT_EQ(host->DisconnectedNodes(), 0u);
    EXPECT_GT(host->DroppedFrames(), 0u);
    EXPECT_LE(host->PeakHeldBytes(),
              TVirtualBusHost::MaxHeldBytes + qint64(SlowNodes + 2) * qint64(MaxVirtualBusLineLength));
    flood.Stop();
    ::close(sender);
}

} // namespace
} // namespace vexa
