#pragma once
// The main of the benchmarks on the virtual CAN bus: an application object
// for the bus plug-ins, whose own messages stay quiet, while the benchmarks
// the command line names run.

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace vexa::bench {

inline int RunCanBenchmarks(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.canbus.plugins.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vexa::bench
