// Measuring's throughput and cost:
// - Stream/<baud>/<channels>: the channel-value stream from the paced emulator
//   on a pseudo-terminal (20 ms master cycle) through the real serial port code,
//   each message 222 decoded and written into the application: messages applied
//   per second, against the most the wire carries for that size (baud / 10 /
//   frame bytes) and the most a master sending at its next free cycle gives.
// - ApplyWithViews: one message 222 of 148 records decoded and applied with a
//   module page showing (every cell of its first view holds a measured channel)
//   and the multimeter its 148 rows, the repaints included: median and 99th
//   percentile.

#include "MasterMeasuring.h"
#include "PtyMasterEmulator.h"

#include "link/ComInterface.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelEditorInterface.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"
#include "tool/controls/ChannelControl.h"
#include "tool/measuring/CellValue.h"
#include "tool/measuring/MeasValuesApply.h"
#include "tool/measuring/MeasureMessages.h"
#include "tool/measuring/Multimeter.h"
#include "tool/pages/ModuleTabSheet.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace vexa;
using Clock = std::chrono::steady_clock;

namespace {

// The one module every channel here belongs to; both benchmarks add it to their application before
// adding channels.
constexpr TModuleId HvbId = MakeModuleId(mtHVB, 0);
// The master cycle in microseconds (20 ms); it is the emulator's stream period and the step that
// cycleMax rounds frame times up to.
constexpr int64_t CycleUs = 20'000;

// count channels of the kinds VIN, DIN, then DOUT.
void BuildMeasured(TApplInfo& appl, int count)
{
    appl.AddModule(HvbId);
    // Kinds are filled in order, at most 64 numbers each, with made counting across kinds: count
    // 10 gives VIN 0–9, count 148 gives 64 VIN, 64 DIN and 20 DOUT.
    int made = 0;
    for (uint8_t kind : {ctVIN, ctDIN, ctDOUT})
        for (uint8_t number = 0; number < 64 && made < count; ++number, ++made) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->SetId(MakeChannelId(kind, mtHVB, 0, number));
            channel->Name1 = "Channel " + std::to_string(made);
            appl.AddMeasuredChannel(appl.AddChannel(std::move(channel)));
        }
}

// Does the application-side work for each streamed reply, so the arrival times measure what the
// tool can apply, not just what the port receives.
class ApplyingReceiver : public TReceiver {
public:
    explicit ApplyingReceiver(TApplInfo& appl) : appl_(appl) {}
    void HandleReply(const TIDPMsg& msg) override
    {
        const TMeasApplyResult result = ApplyMeasValues(msg, appl_, nullptr, ChannelEditor(), 20);
        if (result.Rerequest)
            ++rerequests;
        // Stamped after the apply, so the spacing between arrivals includes decoding and writing
        // into the application.
        arrivals.push_back(Clock::now());
    }
    void HandleError(int, int) override { failed = true; }

    std::vector<Clock::time_point> arrivals;
    int rerequests = 0;
    bool failed = false;

private:
    TApplInfo& appl_;
};

void Stream(benchmark::State& state)
{
    const auto baud = static_cast<int32_t>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    TApplInfo appl;
    BuildMeasured(appl, channels);
    test::TPtyMasterEmulator emulator(true);
    test::TMasterMeasuring store;
    // The emulator is set up before Start, and the link is opened only after Start, because the
    // settings need the emulator's slave path.
    emulator.Emulator().SetBaudRate(baud);
    emulator.Emulator().StreamPeriodUs = CycleUs;
    test::TeachMeasuring(emulator.Emulator(), store);
    emulator.Start();
    QTemporaryDir dir;
    // Settings live in a temporary directory, so the run reads no user configuration and leaves
    // none behind.
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
    settings.setValue("Communication/BaudRate", baud);
    auto link = TComInterface::CreateOnSerialPort(settings, true);
    if (!link->IsOpen()) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    TIDPMsg request(cmdGetMeasValues);
    FillChannelValuesRequest(request, {}, appl.MeasuredChannels());
    // The 8 matches the two four-byte zero fields that ValuesMessage writes after the records.
    const double frameBytes = double(FrameOverhead + MeasRecordsStart + MeasRecordSize * channels + 8);
    // Ten bits per byte on the line: a 1,000-byte frame at 57600 baud takes 1000 × 10 × 1e6 /
    // 57600 ≈ 173,611 µs, so wireMax ≈ 5.76 per second.
    const double wireUs = frameBytes * 10.0 * 1e6 / baud;
    const double wireMax = 1e6 / wireUs;
    // A frame occupies whole cycles, at least one: 173,611 µs needs ceil(8.68) = 9 cycles =
    // 180,000 µs, about 5.56 per second; a 5,000 µs frame still takes one cycle, 50 per second.
    const double cycleMax = 1e6 / (std::max(1.0, std::ceil(wireUs / double(CycleUs))) * double(CycleUs));
    double perSecond = 0;
    int rerequests = 0;
    for (auto _ : state) {
        ApplyingReceiver receiver(appl);
        link->StartCyclicRequest(request, &receiver, cmdAck, cmdMeasValues, ReplyTimeout);
        const auto until = Clock::now() + std::chrono::seconds(3);
        // Runs the link until three seconds have passed or the receiver saw an error.
        link->Port().WaitUntil([&] { return receiver.failed || Clock::now() >= until; });
        link->StopCyclicRequest();
        // Done before receiver leaves scope at the end of the iteration, since the link was handed
        // its address.
        link->RemoveReceiver(&receiver);
        // Fewer than three arrivals would leave at most one gap, too little to give a rate.
        if (receiver.failed || receiver.arrivals.size() < 3) {
            state.SkipWithError("the stream failed");
            break;
        }
        const double seconds =
            std::chrono::duration<double>(receiver.arrivals.back() - receiver.arrivals.front()).count();
        // Gaps between first and last arrival, so the wait before the first reply is not counted:
        // 151 arrivals over 3.0 s give 50 per second.
        perSecond = double(receiver.arrivals.size() - 1) / seconds;
        rerequests = receiver.rerequests;
        state.SetIterationTime(seconds);
    }
    state.counters["applied_per_s"] = perSecond;
    state.counters["wire_max_per_s"] = wireMax;
    state.counters["cycle_max_per_s"] = cycleMax;
    state.counters["of_wire_max"] = perSecond / wireMax;
    state.counters["rerequests"] = rerequests;
    emulator.Stop();
}

// Two messages 222 of every measured channel with different values and statuses.
TIDPMsg ValuesMessage(const TApplInfo& appl, int round)
{
    TIDPMsg msg(cmdMeasValues);
    msg.SetLongInt(0, round);
    msg.SetWord(4, static_cast<uint16_t>(appl.MeasuredChannels().size()));
    uint16_t pos = MeasRecordsStart;
    int i = 0;
    for (const TChannel* channel : appl.MeasuredChannels()) {
        // The low byte is always zero and value / 256 = i × 37 + round × 101: record 2 in round 1
        // gives 175 × 256 = 44,800, written as 175 then bytes 0, 175, 0.
        const int32_t value = (i * 37 + round * 101) * 256;
        msg.SetLongInt(pos, channel->GetId());
        msg.SetSmallInt(pos + 4, static_cast<int16_t>(value / 256));
        msg.SetByte(pos + 6, static_cast<uint8_t>(value));
        msg.SetByte(pos + 7, static_cast<uint8_t>(value >> 8));
        msg.SetByte(pos + 8, static_cast<uint8_t>(value >> 16));
        // The status byte alternates with the round's parity, so consecutive messages differ in
        // status as well as value.
        msg.SetByte(pos + 9, static_cast<uint8_t>(round % 2 ? 64 : 130));
        pos += MeasRecordSize;
        ++i;
    }
    msg.SetLongInt(pos, 0);
    msg.SetLongInt(pos + 4, 0);
    return msg;
}

double Percentile(std::vector<double> sorted, double p)
{
    // Nearest rank on a sorted, non-empty vector: with 500 entries, p = 0.99 gives index
    // lround(494.01) = 494 and p = 0.5 gives lround(249.5) = 250.
    return sorted[static_cast<size_t>(std::lround(p * double(sorted.size() - 1)))];
}

void ApplyWithViews(benchmark::State& state)
{
    // 148 channels in the first slots of the page's first view.
    TApplInfo appl;
    appl.AddModule(HvbId);
    TChannelId current = NoChannelId;
    TModuleTabSheet page(nullptr, appl, HvbId, current);
    page.resize(900, 700);
    page.show();
    page.BuildModulePage();
    // Channels are made only where the page's first view has a cell, in kind then number order,
    // until MaxMeasuredChannels is reached.
    for (uint8_t kind = 0; kind < ctNone && appl.MeasuredChannels().size() < MaxMeasuredChannels; ++kind)
        for (uint8_t number = 0;
             number < TModuleTabSheet::MaxCellNumbers && appl.MeasuredChannels().size() < MaxMeasuredChannels; ++number)
            if (page.Cell(kind, number)) {
                auto channel = std::make_unique<TChannel>(kind);
                channel->SetId(MakeChannelId(kind, mtHVB, 0, number));
                channel->Name1 = "Channel " + std::to_string(appl.MeasuredChannels().size());
                appl.AddMeasuredChannel(appl.AddChannel(std::move(channel)));
            }
    const size_t shownCells = appl.MeasuredChannels().size();
    // The rest in another view of the page (no cell shown).
    for (uint8_t number = 0; appl.MeasuredChannels().size() < MaxMeasuredChannels; ++number)
        for (uint8_t kind : {ctMEM, ctTMR, ctHCNT}) {
            auto channel = std::make_unique<TChannel>(kind);
            channel->SetId(MakeChannelId(kind, mtHVB, 0, number));
            appl.AddMeasuredChannel(appl.AddChannel(std::move(channel)));
            if (appl.MeasuredChannels().size() == MaxMeasuredChannels)
                break;
        }
    // Called only once every channel exists.
    page.FillChannelControls();
    TMeasureFormHost host;
    host.measuring = [] { return true; };
    TMeasureForm meter(nullptr, appl, host);
    meter.show();
    // Lets pending events run before the multimeter's row count is checked.
    QCoreApplication::processEvents();
    if (meter.RowCount() != int(MaxMeasuredChannels)) {
        state.SkipWithError("the views do not show 148 channels");
        return;
    }
    // Built outside the timing and alternated by round parity, so each iteration changes every
    // value and status from the one before.
    const TIDPMsg messages[2] = {ValuesMessage(appl, 1), ValuesMessage(appl, 2)};
    std::vector<double> microseconds;
    int round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const TMeasApplyResult result = ApplyMeasValues(messages[round++ % 2], appl, nullptr, ChannelEditor(), 50);
        // Channels of the other view have no cell, so Cell returns null and they are skipped.
        for (const TChannel* channel : result.Applied)
            if (TChannelControl* cell = page.Cell(channel->Kind, channel->Number))
                ShowMeasuredValue(*cell, *channel);
        meter.UpdateValues();
        // Inside the timed span, so the repaints the updates queue are counted.
        QCoreApplication::processEvents();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        microseconds.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["median_us"] = Percentile(microseconds, 0.5);
    state.counters["p99_us"] = Percentile(microseconds, 0.99);
    state.counters["cells_shown"] = double(shownCells);
}

} // namespace

// Four runs, each baud rate with 10 and with 148 channels, each a single iteration of about three
// seconds.
BENCHMARK(Stream)
    ->ArgsProduct({{57600, 115200}, {10, 148}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyWithViews)->Iterations(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The platform must be set before QApplication is built; an empty or unset variable means
    // offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
