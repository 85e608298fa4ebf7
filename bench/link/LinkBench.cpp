// The link's timing against the master-module emulator on a pseudo-terminal,
// through the real serial port code:
// - Turnaround: one request/reply exchange (identification) with the emulator
//   answering unpaced, so the figure is the tool's own cost plus the kernel's;
//   median and spread over 1,000 exchanges.
// - WireRatio: a burst of maximum-size stream frames (1495 data bytes) at 57600
//   baud with the emulator pacing its output; the time they take over the time
//   the line needs for them (1.0 = the link keeps up with the wire).

#include "PtyMasterEmulator.h"

#include "link/ComInterface.h"
#include "model/IDPCommands.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

using namespace vexa;
using Clock = std::chrono::steady_clock;

namespace {

// The emulator on its pseudo-terminal and the link on the real serial port code
// at the other end, at 57600 baud.
class TPtyBench {
public:
    explicit TPtyBench(bool paced) : emulator(paced) {}

    // Starts the emulator and opens the link; false (and the benchmark skipped)
    // when the pseudo-terminal cannot be opened.
    bool Open(benchmark::State& state)
    {
        emulator.Start();
        QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
        settings.setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
        settings.setValue("Communication/BaudRate", 57600);
        link = TComInterface::CreateOnSerialPort(settings, true);
        if (link->IsOpen())
            return true;
        state.SkipWithError("cannot open the pseudo-terminal");
        return false;
    }

    test::TPtyMasterEmulator emulator;
    QTemporaryDir dir;
    std::unique_ptr<TComInterface> link;
};

double Percentile(std::vector<double> sorted, double p)
{
    size_t index = static_cast<size_t>(std::lround(p * double(sorted.size() - 1)));
    return sorted[index];
}

void Turnaround(benchmark::State& state)
{
    TPtyBench bench(false);
    if (!bench.Open(state))
        return;
    TComInterface* link = bench.link.get();
    TIDPMsg request(cmdIdentify);
    std::vector<double> microseconds;
    microseconds.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        auto start = Clock::now();
        const TIDPMsg* reply = link->SendAndWait(request, ReplyTimeout, false);
        auto end = Clock::now();
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
        double us = std::chrono::duration<double, std::micro>(end - start).count();
        microseconds.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    if (microseconds.empty())
        return;
    std::sort(microseconds.begin(), microseconds.end());
    double mean = std::accumulate(microseconds.begin(), microseconds.end(), 0.0) / double(microseconds.size());
    double variance = 0;
    for (double us : microseconds)
        variance += (us - mean) * (us - mean);
    state.counters["median_us"] = Percentile(microseconds, 0.5);
    state.counters["p10_us"] = Percentile(microseconds, 0.1);
    state.counters["p90_us"] = Percentile(microseconds, 0.9);
    state.counters["p99_us"] = Percentile(microseconds, 0.99);
    state.counters["stddev_us"] = std::sqrt(variance / double(microseconds.size()));
    state.counters["retries"] = link->RetryCount();
}

class BurstReceiver : public TReceiver {
public:
    void HandleReply(const TIDPMsg&) override { arrivals.push_back(Clock::now()); }
    void HandleError(int, int) override { failed = true; }
    std::vector<Clock::time_point> arrivals;
    bool failed = false;
};

void WireRatio(benchmark::State& state)
{
    constexpr size_t Frames = 10;
    TPtyBench bench(true);
    bench.emulator.Emulator().StreamFrameLength = MaxDataLength;
    bench.emulator.Emulator().StreamPeriodUs = 0;
    if (!bench.Open(state))
        return;
    TComInterface* link = bench.link.get();
    double ratio = 0;
    for (auto _ : state) {
        BurstReceiver receiver;
        link->StartCyclicRequest(TIDPMsg(cmdGetMeasValues), &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
        link->Port().WaitUntil([&] { return receiver.arrivals.size() >= Frames || receiver.failed; });
        link->StopCyclicRequest();
        if (receiver.failed) {
            state.SkipWithError("the stream failed");
            break;
        }
        // From the end of the first frame to the end of the last: Frames - 1 frames on the wire.
        double measured = std::chrono::duration<double>(receiver.arrivals.back() - receiver.arrivals.front()).count();
        double wire = double(Frames - 1) * double(MaxFrameSize) * 10.0 / 57600.0;
        ratio = measured / wire;
        state.SetIterationTime(measured);
    }
    state.counters["wire_ratio"] = ratio;
    state.counters["frame_bytes"] = MaxFrameSize;
    state.counters["retries"] = link->RetryCount();
}

} // namespace

BENCHMARK(Turnaround)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(WireRatio)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
