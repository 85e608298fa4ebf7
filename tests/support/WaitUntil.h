#pragma once
// Waiting for an event in a test that has no signal to wait on: the condition
// is looked at again and again until it holds or a generous limit has passed.
// The test waits only as long as the event takes; the limit is there for a
// fault, not for the time a busy machine needs.
//
//     ASSERT_TRUE(test::WaitUntil([&] { return peer.ReceivedCount() >= 3; }));
//
// ProcessEventsUntil does the same while delivering the Qt events of the
// calling thread (the queued signals of other threads, the replies of sockets).

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <thread>

namespace vexa::test {

// The limit of a wait for an event that is due at once on an idle machine.
inline constexpr int EventWaitMs = 5000;
// The limit of a wait for the end of long work whose pace is the machine's
// (a flood through hundreds of connections): a fault, not a busy machine,
// makes it run out.
inline constexpr int LongWorkWaitMs = 240000;

template <typename Pred>
bool WaitUntil(Pred done, int ms = EventWaitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

template <typename Pred>
bool ProcessEventsUntil(Pred done, int ms = EventWaitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vexa::test
