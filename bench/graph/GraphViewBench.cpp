// The graph view on a full-HD graph (1,920 x 1,080 pixels, offscreen): a log
// of 10 channels x 1,000,000 samples reduced to plot points and drawn whole,
// a repaint after a cursor move (the curve image is kept), and the copy text
// of a one-hour log of 10 channels.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;

namespace {

constexpr int Slots = 10;
constexpr int GraphWidth = 1920;
constexpr int GraphHeight = 1080;

struct LoggedView {
    explicit LoggedView(int32_t sampleCount)
    {
        SampleInterval = 50;
        const TModuleId hvq = MakeModuleId(mtHVQ, 0);
        appl.AddModule(hvq);
        for (int i = 0; i < Slots; ++i) {
            auto channel = std::make_unique<TChannel>(i < 8 ? uint8_t{ctVIN} : uint8_t{ctDIN});
            channel->ModuleType = ModuleIdType(hvq);
            channel->Number = static_cast<uint8_t>(i < 8 ? i : i - 8);
            channel->Name1 = "Channel " + std::to_string(i);
            channel->Selected = true;
            channel->GraphMin = -100;
            channel->GraphMax = 100;
            appl.AddChannel(std::move(channel));
        }
        appl.CollectMeasuredChannels();
        graph.ApplInfo = &appl;
        graph.ShowGrid = true;
        graph.GridColor = 0x8000;
        graph.LineWidth = 1;
        graph.ActiveLineWidth = 2;
        for (int i = 0; i < Slots; ++i)
            graph.ChannelColors[static_cast<size_t>(i)] = 0x00FFFF - i * 0x1010;
        page = std::make_unique<TGraphPage>(graph, appl);
        // The page around a graph of 1,920 x 1,080.
        page->resize(TGraphPage::RightPanelWidth + 44 + 14 + GraphWidth, 18 + 34 + GraphHeight);
        page->show();
        page->FillGraphChannels();
        for (int slot = 0; slot < Slots; ++slot) {
            TSingleList& samples = graph.Samples[static_cast<size_t>(slot)];
            samples.SetCount(sampleCount);
            float* data = samples.Data();
            for (int32_t i = 0; i < sampleCount; ++i)
                data[i] = slot < 8 ? std::sin(i * 0.001f * static_cast<float>(slot + 1)) * 90.0f
                                   : static_cast<float>((i / 997) % 2);
        }
        page->LastSampleIndex() = sampleCount - 1;
        graph.FinishLog(sampleCount - 1);
        page->LayoutGraph();
    }
    ~LoggedView() { PlotPointCount = 0; }

    TApplInfo appl;
    TGraphInfo graph;
    std::unique_ptr<TGraphPage> page;
};

} // namespace

static void BM_PlotPointsAndFullRepaint(benchmark::State& state)
{
    LoggedView view(1000000);
    for (auto _ : state) {
        view.page->BuildPlotPoints();
        view.page->GraphLayer()->repaint();
    }
    state.counters["width"] = view.page->GraphWidth();
    state.counters["height"] = view.page->GraphHeight();
}
BENCHMARK(BM_PlotPointsAndFullRepaint)->Unit(benchmark::kMillisecond);

static void BM_RepaintAfterCursorMove(benchmark::State& state)
{
    LoggedView view(1000000);
    view.page->GraphLayer()->repaint();
    const uint64_t builds = view.page->GraphLayer()->CurveImageBuilds();
    int step = 1;
    for (auto _ : state) {
        int delta = step;
        view.page->MoveLeftCursor(delta);
        if (delta == 0)
            step = -step;
        view.page->GraphLayer()->repaint();
    }
    // The curves were never drawn again.
    state.counters["curve_rebuilds"] = static_cast<double>(view.page->GraphLayer()->CurveImageBuilds() - builds);
}
BENCHMARK(BM_RepaintAfterCursorMove)->Unit(benchmark::kMillisecond);

static void BM_CopyOneHourLog(benchmark::State& state)
{
    // One hour at 50 ms: 72,000 samples per channel.
    LoggedView view(72001);
    size_t length = 0;
    for (auto _ : state) {
        const QString text = view.page->CopyLogAsText();
        length = static_cast<size_t>(text.size());
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_CopyOneHourLog)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
