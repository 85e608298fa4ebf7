// Load and save of the application of 1,000 channels.

#include "BenchApplication.h"

#include "model/ApplInfo.h"
#include "model/FileWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace vexa;
using namespace vexa::bench;

namespace {

void BM_SaveApplication1000(benchmark::State& state)
{
    TApplInfo appl;
    BuildApplication(appl);
    const std::string path = BenchFolder() + "/save.idt";
    for (auto _ : state) {
        // Saved is cleared before each save, so every iteration starts from the same state.
        appl.Saved = false;
        appl.SaveToFile(path);
    }
    // The size of the file from the last save.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveApplication1000)->Unit(benchmark::kMillisecond);

// The block alone, without creating, syncing and renaming the file.
void BM_WriteBlock1000(benchmark::State& state)
{
    TApplInfo appl;
    BuildApplication(appl);
    for (auto _ : state) {
        // Written to /dev/null so no file is kept. Flushing inside the loop counts the final write
        // too.
        TFileWriter sink("/dev/null");
        appl.WriteToFile(sink, "bench.idt");
        sink.Flush();
    }
}
BENCHMARK(BM_WriteBlock1000)->Unit(benchmark::kMillisecond);

void BM_LoadApplication1000(benchmark::State& state)
{
    const std::string path = BenchFolder() + "/load.idt";
    {
        TApplInfo appl;
        BuildApplication(appl);
        appl.SaveToFile(path);
    }
    TApplInfo appl;
    for (auto _ : state) {
        appl.LoadFromFile(path, false);
        benchmark::DoNotOptimize(appl.GetChannelCount());
    }
    // Checked after timing: every one of the channels must have come back.
    if (appl.GetChannelCount() != ChannelCount)
        state.SkipWithError("the application did not read back");
}
BENCHMARK(BM_LoadApplication1000)->Unit(benchmark::kMillisecond);

} // namespace
