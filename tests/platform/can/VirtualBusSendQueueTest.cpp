// What our host of the virtual bus holds for a node beyond its connection:
// lines come out whole and in order, and dropping makes room from the oldest
// lines on, counting them.
#include "platform/can/virtualbus/VirtualBusSendQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vexa {
namespace {

std::string Line(int number) { return std::to_string(number) + "##0102030405060708\n"; }

// Everything the queue holds, oldest first.
std::string TakeAll(TVirtualBusSendQueue& queue)
{
    std::string all;
    while (!queue.Empty()) {
        const std::string_view chunk = queue.Front();
        EXPECT_EQ(chunk.back(), '\n') << "a chunk holds whole lines";
        EXPECT_LE(chunk.size(), TVirtualBusSendQueue::ChunkBytes);
        all.append(chunk);
        queue.PopFront();
    }
    return all;
}

TEST(VirtualBusSendQueueTest, LinesComeOutWholeAndInOrder)
{
    TVirtualBusSendQueue queue;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        queue.Push(Line(i));
        expected += Line(i);
    }
    EXPECT_EQ(queue.Bytes(), expected.size());
    EXPECT_EQ(TakeAll(queue), expected);
    EXPECT_EQ(queue.Bytes(), 0u);
}

TEST(VirtualBusSendQueueTest, DroppingTakesTheOldestLinesUntilWhatIsKeptFitsAndCountsThem)
{
    for (const size_t keep : {size_t(0), size_t(1), size_t(4000), size_t(10000), size_t(20000), size_t(1 << 20)}) {
        SCOPED_TRACE(keep);
        TVirtualBusSendQueue queue;
        std::string all;
        for (int i = 0; i < 1000; ++i) {
            queue.Push(Line(i));
            all += Line(i);
        }
        const uint64_t dropped = queue.DropOldest(keep);
        EXPECT_LE(queue.Bytes(), keep);
        // No more than a chunk's worth beyond what had to go.
        EXPECT_GT(queue.Bytes() + TVirtualBusSendQueue::ChunkBytes, std::min(keep, all.size()));
        const std::string kept = TakeAll(queue);
        EXPECT_TRUE(all.ends_with(kept)) << "the newest lines are kept";
        size_t lines = 0;
        for (const char c : all.substr(0, all.size() - kept.size()))
            lines += c == '\n' ? 1 : 0;
        EXPECT_EQ(dropped, lines);
        // The queue works on as new.
        queue.Push(Line(7));
        EXPECT_EQ(TakeAll(queue), Line(7));
    }
}

TEST(VirtualBusSendQueueTest, ClearedItHoldsNothing)
{
    TVirtualBusSendQueue queue;
    for (int i = 0; i < 500; ++i)
        queue.Push(Line(i));
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Bytes(), 0u);
    EXPECT_EQ(queue.DropOldest(0), 0u);
}

} // namespace
} // namespace vexa
