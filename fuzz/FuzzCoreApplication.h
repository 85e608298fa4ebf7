#pragma once
// The event loop that a target's Qt objects need, made once per process
// unless the program that includes the target (a replay test) has its own,
// and a wait that runs it.

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace vexafuzz {

inline void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vexa_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Runs the event loop until done() holds; false when `ms` passed first.
template <typename Done>
bool PumpEventsUntil(Done done, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace vexafuzz
