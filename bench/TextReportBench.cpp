// The text report of the application of 1,000 channels: written to a file
// (Save As with the text filter) and the lines alone.

#include "BenchApplication.h"

#include "reports/ApplTextReport.h"
#include "reports/TextReport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace vexa;
using namespace vexa::bench;

namespace {

const QLocale BenchLocale(QLocale::English, QLocale::UnitedStates);

void BM_ExportText1000(benchmark::State& state)
{
    TApplInfo appl;
    BuildApplication(appl);
    const TReportLocale locale(BenchLocale);
    const std::string path = BenchFolder() + "/report.txt";
    for (auto _ : state)
        ExportText(appl, path, locale);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ExportText1000)->Unit(benchmark::kMillisecond);

// The report's lines alone, without creating, syncing and renaming the file.
void BM_WriteReport1000(benchmark::State& state)
{
    TApplInfo appl;
    BuildApplication(appl);
    const TReportLocale locale(BenchLocale);
    for (auto _ : state) {
        TTextReport report(locale);
        WriteReport(appl, report);
        benchmark::DoNotOptimize(report.Bytes().size());
    }
}
BENCHMARK(BM_WriteReport1000)->Unit(benchmark::kMillisecond);

} // namespace
