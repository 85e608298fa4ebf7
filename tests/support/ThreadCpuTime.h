#pragma once
// The processor time the calling thread has used. A busy machine does not
// stretch it as it stretches the wall clock: a thread kept waiting for a
// processor uses none meanwhile. A test bounds with it how long a step that
// keeps the processor busy (a busy wait, a loop that must not spin) runs.

#include <chrono>
#include <utility>

#include <sys/resource.h>
#include <time.h>

namespace vexa::test {

inline std::chrono::nanoseconds ThreadCpuTime()
{
    timespec used{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// The processor time the thread spends in step().
template <typename Step>
std::chrono::nanoseconds ThreadCpuTimeOf(Step&& step)
{
    const std::chrono::nanoseconds before = ThreadCpuTime();
    std::forward<Step>(step)();
    return ThreadCpuTime() - before;
}

// How often the calling thread gave up the processor of its own accord (to
// sleep, to wait for a device). A thread that sleeps through a pause counts
// one however busy the machine is; a busy wait counts none.
inline long ThreadVoluntarySwitches()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

} // namespace vexa::test
