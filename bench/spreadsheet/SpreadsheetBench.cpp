// The spreadsheet link against a headless Calc of the benchmark's own: one
// poll of 20 input cells (the most a master cycle reads), and writes of
// output values (queued, as the panels send them; the time runs until the
// office has taken them all).
#include "CalcOffice.h"
#include "platform/spreadsheet/SpreadsheetLink.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <optional>

using namespace vexa::spreadsheet;

namespace {

CalcOffice* Office = nullptr;

TLinkOptions Attached()
{
    TLinkOptions options;
    options.PipeName = Office->PipeName();
    options.OfficeCommand.clear();
    options.Hidden = true;
    return options;
}

void PollOfTwentyInputCells(benchmark::State& state)
{
    TSpreadsheetLink link(Attached());
    link.Open(QString::fromStdString(Office->File("poll.xlsx")));
    std::vector<TCellPos> cells;
    for (int i = 1; i <= 20; ++i) {
        cells.push_back({i, 2});
        link.WriteNumber({i, 2}, i * 1.5);
    }
    const QString workbook = link.WorkbookPath();
    QVector<std::optional<double>> answer;
    QObject::connect(&link, &TSpreadsheetLink::PollAnswered,
                     [&](QVector<std::optional<double>> values) { answer = values; });
    for (auto _ : state) {
        answer.clear();
        link.Poll(cells, workbook);
        while (answer.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (answer.size() != 20 || answer[19] != 30.0)
        state.SkipWithError("the poll read wrong values");
}

void OutputWrites(benchmark::State& state)
{
    TSpreadsheetLink link(Attached());
    link.Open(QString::fromStdString(Office->File("writes.xlsx")));
    int64_t written = 0;
    for (auto _ : state) {
        // 20 cells, as many outputs as a large application links; then a
        // read that waits until every queued write has gone.
        for (int i = 1; i <= 20; ++i)
            link.WriteNumber({i, 1}, double(written + i));
        link.ReadNumber({1, 1}, 10000);
        written += 20;
    }
    state.counters["writes/s"] = benchmark::Counter(double(written), benchmark::Counter::kIsRate);
}

BENCHMARK(PollOfTwentyInputCells)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OutputWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CalcOffice office;
    const std::string failure = office.Start();
    if (!failure.empty()) {
        std::fprintf(stderr, "Calc is needed for this benchmark: %s\n", failure.c_str());
        return 1;
    }
    Office = &office;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Office = nullptr;
    return 0;
}
