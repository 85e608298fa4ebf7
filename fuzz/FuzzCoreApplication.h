#pragma once
// The event loop that a target's Qt objects need, made once per process
// unless the program that includes the target (a replay test) has its own.

#include <QCoreApplication>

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

} // namespace vexafuzz
