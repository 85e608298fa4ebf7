// The channel table of the application of 1,000 channels (25 objects each):
// counted and printed into an A4 PDF file, as File > Print does.

#include "BenchApplication.h"

#include "reports/PrintJob.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace vexa;
using namespace vexa::bench;

namespace {

// The printed pages need the fonts of a GUI application; no display is used.
void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "vexa_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

void BM_PrintChannels1000(benchmark::State& state)
{
    EnsureGuiApplication();
    TApplInfo appl;
    BuildApplication(appl);
    const TReportLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string path = BenchFolder() + "/channels.pdf";
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        pages = PrintApplication(printer, appl, TPrintChoice(), Now(), locale);
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PrintChannels1000)->Unit(benchmark::kMillisecond);

} // namespace
