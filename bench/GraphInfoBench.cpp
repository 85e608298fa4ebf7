#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "model/SampleBlockSummary.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

using namespace vexa;

namespace {

constexpr int Slots = 10;

// Ten measured channels: eight analog, two digital.
struct TenChannels {
    TenChannels()
    {
        for (int i = 0; i < Slots; ++i)
            channels[static_cast<size_t>(i)] = std::make_unique<TChannel>(i < 8 ? uint8_t{ctVIN} : uint8_t{ctDIN});
    }
    void Attach(TGraphInfo& graph)
    {
        graph.ChannelCount = Slots;
        for (int i = 0; i < Slots; ++i)
            graph.Channels[static_cast<size_t>(i)] = channels[static_cast<size_t>(i)].get();
    }
    void SetValues(int64_t n)
    {
        for (int i = 0; i < Slots; ++i) {
            TChannel& c = *channels[static_cast<size_t>(i)];
            if (c.IsDigital())
                c.MeasuredInt = static_cast<int16_t>((n / (7 + i)) % 2);
            else
                c.MeasuredValue = static_cast<int32_t>((n * (i + 3)) % 25600);
        }
    }
    std::array<std::unique_ptr<TChannel>, Slots> channels;
};

} // namespace

// A finished log of 10 channels (eight analog sine waves, two digital square
// waves) with sampleCount samples each, the whole log in view.
static void FillLog(TGraphInfo& graph, int32_t sampleCount)
{
    for (int slot = 0; slot < Slots; ++slot) {
        TSingleList& samples = graph.Samples[static_cast<size_t>(slot)];
        samples.SetCount(sampleCount);
        float* data = samples.Data();
        for (int32_t i = 0; i < sampleCount; ++i)
            data[i] = slot < 8 ? std::sin(i * 0.001f * static_cast<float>(slot + 1)) * 100.0f
                               : static_cast<float>((i / 997) % 2);
    }
    graph.FinishLog(sampleCount - 1);
}

// That log on a full-HD graph (1,920 plot points); the sample interval and the
// plot point count go back to their defaults afterwards.
struct TBenchLog {
    explicit TBenchLog(int32_t sampleCount)
    {
        SampleInterval = 50;
        PlotPointCount = 1920;
        channels.Attach(graph);
        FillLog(graph, sampleCount);
    }
    ~TBenchLog()
    {
        SampleInterval = 50;
        PlotPointCount = 0;
    }
    TenChannels channels;
    TGraphInfo graph;
};

// The reduction of a finished log of 10 channels to 1,920 plot points (a
// full-HD graph). Arguments: samples per channel, the part of the log in view
// in percent (50: the middle half, starting inside a block of samples), and
// the glitch envelope (1) or not (0).
static void BM_PlotPoints(benchmark::State& state)
{
    const auto sampleCount = static_cast<int32_t>(state.range(0));
    TBenchLog log(sampleCount);
    TGraphInfo& graph = log.graph;
    if (state.range(1) != 100) {
        const int64_t part = static_cast<int64_t>(sampleCount) * state.range(1) / 100;
        graph.ViewStart = (sampleCount / 4) * SampleInterval;
        graph.ViewEnd = static_cast<int32_t>(graph.ViewStart + part * SampleInterval - 1);
    }
    const int64_t inView = (static_cast<int64_t>(graph.ViewEnd) - graph.ViewStart + 1) / SampleInterval;
    const bool envelope = state.range(2) != 0;
    for (auto _ : state) {
        graph.BuildPlotPoints(envelope);
        benchmark::DoNotOptimize(graph.PlotValues[9].Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * inView * Slots);
}
BENCHMARK(BM_PlotPoints)
    ->ArgNames({"samples", "inView%", "envelope"})
    ->ArgsProduct({{1000000, 72000}, {100, 50}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The first reduction after the log's data changed (a log read, a measurement
// finished): every slot's block summary is made again, then the plot points
// reduced, for 10 channels x 1,000,000 samples on 1,920 points with the envelope.
static void BM_PlotPointsOfNewData(benchmark::State& state)
{
    constexpr int32_t SampleCount = 1000000;
    TBenchLog log(SampleCount);
    TGraphInfo& graph = log.graph;
    for (auto _ : state) {
        // Handing out the writable samples marks them changed.
        for (TSingleList& samples : graph.Samples)
            benchmark::DoNotOptimize(samples.Data());
        graph.BuildPlotPoints(true);
        benchmark::DoNotOptimize(graph.PlotValues[9].Data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SampleCount * Slots);
}
BENCHMARK(BM_PlotPointsOfNewData)->Unit(benchmark::kMillisecond);

// Making the block summary of one slot of 1,000,000 samples.
static void BM_SampleBlockSummary(benchmark::State& state)
{
    constexpr int32_t SampleCount = 1000000;
    TBenchLog log(SampleCount);
    TSingleList& samples = log.graph.Samples[0];
    TSampleBlockSummary summary;
    for (auto _ : state) {
        benchmark::DoNotOptimize(samples.Data());
        summary.Update(samples);
        benchmark::DoNotOptimize(summary.Range(0, SampleCount).Sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * SampleCount);
}
BENCHMARK(BM_SampleBlockSummary)->Unit(benchmark::kMillisecond);

// One message of live values logged for 10 channels, one sample interval
// after the last. The log starts again every million samples.
static void BM_AddSample(benchmark::State& state)
{
    SampleInterval = 50;
    TenChannels channels;
    TGraphInfo graph;
    channels.Attach(graph);
    int32_t last = -1;
    uint32_t time = 1000;
    int64_t n = 0;
    for (auto _ : state) {
        if (n % 1000000 == 0) {
            state.PauseTiming();
            graph.Clear();
            state.ResumeTiming();
        }
        channels.SetValues(n);
        benchmark::DoNotOptimize(graph.AddSample(time, last));
        time += 50;
        ++n;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_AddSample);
