#pragma once
// Where another process's thread waits, as Linux reports it: the system call
// it is in (/proc/PID/task/TID/syscall), for a test that shows a program's
// main thread free rather than waiting on a lock (futex) for the network.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <optional>
#include <thread>

namespace vexa::test {

// The number of the system call the thread is blocked in; -1 while it runs,
// none when it cannot be read.
inline std::optional<int> BlockedSystemCall(qint64 pid, qint64 tid)
{
    QFile file(QStringLiteral("/proc/%1/task/%2/syscall").arg(pid).arg(tid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll().trimmed();
    bool ok = false;
    const int number = text.left(text.indexOf(' ')).toInt(&ok);
    return ok ? number : -1;
}

// The futex call of x86-64 and of aarch64: a wait on a lock or a condition.
inline bool IsLockWait(int systemCall)
{
#if defined(__x86_64__)
    return systemCall == 202;
#elif defined(__aarch64__)
    return systemCall == 98;
#else
    return false;
#endif
}

// Of `samples` looks at the main thread of `pid`, `every` apart, how many found
// it waiting on a lock; -1 when the thread's call could not be read at all.
inline int MainThreadLockWaits(qint64 pid, int samples, std::chrono::milliseconds every)
{
    int waits = 0;
    int read = 0;
    for (int i = 0; i < samples; ++i) {
        if (const std::optional<int> call = BlockedSystemCall(pid, pid)) {
            ++read;
            if (IsLockWait(*call))
                ++waits;
        }
        std::this_thread::sleep_for(every);
    }
    return read > 0 ? waits : -1;
}

} // namespace vexa::test
