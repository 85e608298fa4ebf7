// The graph view on a full-HD graph (1,920 x 1,080 pixels) shown on the
// offscreen platform and painted as a user sees it: a log of 10 channels of
// 1,000,000 or 72,000 samples (glitch detection on, line width 1, active
// line width 2). Each figure is the median of 25 single runs of one action
// with its paint:
//   full repaint   new plot points, the curve image drawn again, painted;
//   curves only    a channel switched off or on (the image drawn again from
//                  the kept plot points);
//   scroll step    one step of the time scroll bar in a window of half the log;
//   resize         the page one pixel wider or narrower, as a step of a window
//                  being resized (after four such steps);
//   first resize   the same as the window's first resize after it was shown
//                  (the platform makes the window's backing store anew);
//   cursor move    the left cursor one pixel on (the curve image is kept).
// Every run checks that it painted the graph and that it drew the curve image
// (the cursor move: that it did not), and fails the benchmark otherwise.
// Then the copy text of a one-hour log of 10 channels.

#include "GraphBenchmarkChannels.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/graph/GraphLayer.h"
#include "tool/graph/GraphPage.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace vexa;

namespace {

constexpr int Slots = GraphBenchmarkSlots;
constexpr int GraphWidth = 1920;
constexpr int GraphHeight = 1080;
constexpr int Runs = 25;

// The page around a graph of the given size.
QSize PageSize(const TGraphPage& page, int graphWidth, int graphHeight)
{
    return {page.RightPanelWidth() + 44 + 14 + graphWidth, 18 + 34 + graphHeight};
}

struct LoggedView {
    explicit LoggedView(int32_t sampleCount)
    {
        SampleInterval = 50;
        AddGraphBenchmarkChannels(appl);
        graph.ApplInfo = &appl;
        graph.ShowGrid = true;
        graph.GridColor = 0x8000;
        graph.LineWidth = 1;
        graph.ActiveLineWidth = 2;
        for (int i = 0; i < Slots; ++i)
            graph.ChannelColors[static_cast<size_t>(i)] = 0x00FFFF - i * 0x1010;
        page = std::make_unique<TGraphPage>(graph, appl);
        page->resize(PageSize(*page, GraphWidth, GraphHeight));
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
        // Painting only reaches the screen once the window is exposed.
        QElapsedTimer waited;
        waited.start();
        while (!(page->windowHandle() && page->windowHandle()->isExposed()) && waited.elapsed() < 5000)
            QApplication::processEvents();
        QApplication::processEvents();
        Paint();
    }
    ~LoggedView() { PlotPointCount = 0; }

    TGraphLayer& Layer() const { return *page->GraphLayer(); }
    bool Exposed() const { return page->windowHandle() && page->windowHandle()->isExposed(); }
    void Paint() const { Layer().repaint(); }

    TApplInfo appl;
    TGraphInfo graph;
    std::unique_ptr<TGraphPage> page;
};

// Runs the action and its paint once per iteration and checks each run:
// the layer painted, and drew its curve image anew when redraws is set (kept
// it when not).
template <typename Action>
void MeasurePaint(benchmark::State& state, LoggedView& view, bool redraws, Action action)
{
    if (!view.Exposed()) {
        state.SkipWithError("the graph was never exposed, so it cannot paint");
        return;
    }
    uint64_t drawn = 0;
    for (auto _ : state) {
        const uint64_t builds = view.Layer().CurveImageBuilds();
        const uint64_t paints = view.Layer().Paints();
        action();
        view.Paint();
        state.PauseTiming();
        const bool painted = view.Layer().Paints() > paints;
        const bool built = view.Layer().CurveImageBuilds() > builds;
        if (!painted || built != redraws) {
            state.SkipWithError(!painted  ? "the graph was not painted"
                                : redraws ? "the curve image was not drawn"
                                          : "the curve image was drawn again");
            state.ResumeTiming();
            break;
        }
        drawn += built ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["curve_images"] = static_cast<double>(drawn);
    state.counters["width"] = view.page->GraphWidth();
    state.counters["height"] = view.page->GraphHeight();
}

void Repeat(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000000)->Arg(72000)->Iterations(1)->Repetitions(Runs)->ReportAggregatesOnly(true);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

static void BM_FullRepaint(benchmark::State& state)
{
    LoggedView view(static_cast<int32_t>(state.range(0)));
    MeasurePaint(state, view, true, [&] { view.page->BuildPlotPoints(); });
}
BENCHMARK(BM_FullRepaint)->Apply(Repeat);

static void BM_CurvesOnly(benchmark::State& state)
{
    LoggedView view(static_cast<int32_t>(state.range(0)));
    QCheckBox* box = view.page->ChannelCheckBox(3);
    MeasurePaint(state, view, true, [&] { box->setChecked(!box->isChecked()); });
}
BENCHMARK(BM_CurvesOnly)->Apply(Repeat);

static void BM_ScrollStep(benchmark::State& state)
{
    LoggedView view(static_cast<int32_t>(state.range(0)));
    // A window of half the log, so that the scroll bar has room both ways.
    view.graph.ViewEnd = view.graph.ViewEnd / 2;
    view.page->BuildPlotPoints();
    view.page->DrawGraph();
    view.Paint();
    QScrollBar* bar = view.page->TimeScrollBar();
    QAbstractSlider::SliderAction step = QAbstractSlider::SliderSingleStepAdd;
    MeasurePaint(state, view, true, [&] {
        if (bar->value() >= bar->maximum())
            step = QAbstractSlider::SliderSingleStepSub;
        else if (bar->value() <= bar->minimum())
            step = QAbstractSlider::SliderSingleStepAdd;
        bar->triggerAction(step);
    });
}
BENCHMARK(BM_ScrollStep)->Apply(Repeat);

// One pixel wider or narrower, by turns.
void ResizeByOnePixel(benchmark::State& state, LoggedView& view, int& change)
{
    const int before = view.page->GraphWidth();
    view.page->resize(view.page->size() + QSize(change, 0));
    change = -change;
    QApplication::processEvents();
    if (view.page->GraphWidth() == before)
        state.SkipWithError("the graph kept its width");
}

static void BM_Resize(benchmark::State& state)
{
    LoggedView view(static_cast<int32_t>(state.range(0)));
    // A window being resized: its first steps are behind it (see BM_FirstResize).
    int change = 1;
    for (int step = 0; step < 4; ++step) {
        ResizeByOnePixel(state, view, change);
        view.Paint();
    }
    MeasurePaint(state, view, true, [&] { ResizeByOnePixel(state, view, change); });
}
BENCHMARK(BM_Resize)->Apply(Repeat);

static void BM_FirstResize(benchmark::State& state)
{
    LoggedView view(static_cast<int32_t>(state.range(0)));
    int change = 1;
    MeasurePaint(state, view, true, [&] { ResizeByOnePixel(state, view, change); });
}
BENCHMARK(BM_FirstResize)->Apply(Repeat);

static void BM_CursorMove(benchmark::State& state)
{
    LoggedView view(static_cast<int32_t>(state.range(0)));
    int step = 1;
    MeasurePaint(state, view, false, [&] {
        int delta = step;
        view.page->MoveLeftCursor(delta);
        if (delta == 0)
            step = -step;
    });
}
BENCHMARK(BM_CursorMove)->Apply(Repeat);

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
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb on a display).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
