// The channel table of the application of 1,000 channels (25 objects each):
// counted and printed into an A4 PDF file, as File > Print does. And the
// module pages of 44 modules with the graph page of a log of 10 slots x
// 1,000,000 samples (plot points for a full-HD graph, statistics between
// cursors at the log's ends).

#include "BenchApplication.h"

#include "model/GraphInfo.h"
#include "reports/PrintJob.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using namespace vexa;
using namespace vexa::bench;

namespace {

// The printed pages need the fonts of a GUI application; no display is used.
void EnsureGuiApplication()
{
    // Static because the application keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "vexa_bench";
    static char* argv[] = {name, nullptr};
    // An existing application is reused, so only the first call creates one.
    if (!QGuiApplication::instance()) {
        // The offscreen platform is set before the application exists, so no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

void BM_PrintChannels1000(benchmark::State& state)
{
    EnsureGuiApplication();
    TApplInfo appl;
    BuildApplication(appl);
    // A fixed US English locale, so the output does not depend on the machine's locale.
    const TReportLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string path = BenchFolder() + "/channels.pdf";
    int pages = 0;
    for (auto _ : state) {
        // A new printer each run, writing to the same file. The page count and byte count reported
        // come from the last run.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // The default print choice, with the graph source left out.
        pages = PrintApplication(printer, appl, TPrintChoice(), Now(), locale);
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PrintChannels1000)->Unit(benchmark::kMillisecond);

void BM_PrintModulePagesAndGraph(benchmark::State& state)
{
    EnsureGuiApplication();
    constexpr int Slots = 10;
    constexpr int32_t Samples = 1000000;
    TApplInfo appl;
    appl.Description = "Benchmark";
    // 44 modules with diagrams: masters and expansion modules of every kind.
    const uint8_t types[] = {mtGJA, mtGJE, mtNuv, mtGJA2, mtGJF2};
    // One HVQ module, then the five types in turn. For example, i = 7 adds mtNuv with module
    // number 7 / 5 = 1.
    appl.AddModule(MakeModuleId(mtHVQ, 0));
    for (int i = 0; appl.GetModuleCount() < 44; ++i)
        appl.AddModule(MakeModuleId(types[i % 5], static_cast<unsigned>(i / 5)));
    TGraphInfo graph;
    graph.ApplInfo = &appl;
    TGraphPrintSource source{&graph, {}};
    // The global sample interval and plot point count are changed for this log and restored at the
    // end.
    const uint16_t savedInterval = SampleInterval;
    const int32_t savedPoints = PlotPointCount;
    SampleInterval = 10;
    PlotPointCount = 1920;
    graph.ChannelCount = Slots;
    for (int slot = 0; slot < Slots; ++slot) {
        const auto s = static_cast<size_t>(slot);
        const uint8_t kind = slot < 8 ? uint8_t{ctVIN} : uint8_t{ctDIN};
        auto channel = std::make_unique<TChannel>(kind);
        // The id is built from the channel's kind, module HVQ 0 and the slot number.
        channel->SetId(MakeChannelId(kind, mtHVQ, 0, static_cast<unsigned>(slot)));
        channel->Name1 = "Slot " + std::to_string(slot + 1);
        // The application owns the channel; the graph keeps the pointer that AddChannel returns.
        graph.Channels[s] = appl.AddChannel(std::move(channel));
        graph.Visible[s] = true;
        // Slot 0 gets 0x1F and slot 9 gets 0x136.
        graph.ChannelColors[s] = 0x1F * (slot + 1);
        graph.Samples[s].SetCount(Samples);
        float* data = graph.Samples[s].Data();
        for (int32_t i = 0; i < Samples; ++i)
            data[i] = slot < 8 ? std::sin(static_cast<float>(i) * 0.001f * static_cast<float>(slot + 1)) * 100.0f
                               : static_cast<float>((i / 997) % 2);
        // The analog scale of ±100 matches the sine amplitude. The digital scale of -0.5 to 1.5
        // keeps both 0 and 1 inside.
        source.view.ScaleMin[s] = slot < 8 ? -100.0f : -0.5f;
        source.view.ScaleMax[s] = slot < 8 ? 100.0f : 1.5f;
        source.view.PrintTags[s] = {true, static_cast<float>(slot + 1) * 500.0f, 0.0f};
    }
    // The log is finished and its plot points built before timing, so the loop measures printing.
    graph.FinishLog(Samples - 1);
    graph.ShowGrid = true;
    graph.BuildPlotPoints(true);

    const TReportLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string path = BenchFolder() + "/modules-and-graph.pdf";
    TPrintChoice choice;
    // The channel table is left out; the block diagrams and the graph are printed in colour.
    choice.channels = false;
    choice.blockDiagram = true;
    choice.graph = true;
    choice.color = true;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pages = PrintApplication(printer, appl, choice, Now(), locale, source);
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    // The globals are restored here so later benchmarks see the earlier values.
    SampleInterval = savedInterval;
    PlotPointCount = savedPoints;
}
BENCHMARK(BM_PrintModulePagesAndGraph)->Unit(benchmark::kMillisecond);

} // namespace
