#pragma once
// A program that a test starts ends with the test. Should the test process
// die while the program runs (a crash, a kill, ctest's time-out), or while
// the test holds the program stopped (SIGSTOP), the system kills the program
// (SIGKILL ends a stopped process as well), so no child of a test is left to
// run on, or to keep the test run's output open.

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace vexa::test {

// Before the process starts. The program ends when the thread that starts it
// ends: a test starts its programs on its main thread.
inline void EndWithThisProcess(QProcess& process)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test died before the program could ask for the signal.
        if (::getppid() != test)
            ::_exit(127);
    });
}

} // namespace vexa::test
