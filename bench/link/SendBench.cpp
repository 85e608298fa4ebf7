// A whole send against the master-module emulator on a pseudo-terminal paced at
// 57600 baud both ways, through the real serial port code: the send, the
// read-back and the verify of a 200-channel application. Reported beside the
// wall time: the time all frames of both directions need on the wire at that
// rate (wire_s), split into the master's replies (wire_to_tool_s) and the
// tool's requests (wire_from_tool_s), the wall time over the wire time
// (send_per_wire), the tool's share (the part of the wall time that is not the
// master's replies on the wire) and the processor time of the tool's thread
// during a send (tool_cpu_s; the emulator's thread not counted).
// SendWithCutFrames stalls the writer for 150 ms in the middle of a channel
// frame, a module frame and a read-back request of each send, with the
// emulator dropping a frame after 100 ms of silence, as a master does.

#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"
#include "StallingWriter.h"

#include "link/ApplicationSend.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "link/SerialLinkPort.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>

#include <sys/resource.h>

using namespace vexa;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Channels = 200;
constexpr int Baud = 57600;

// An HVQ with two expansions and 200 channels of the common kinds.
void FillApplication(TApplInfo& appl)
{
    appl.AddModule(MakeModuleId(mtHVQ, 0))->Name1 = "Crane";
    appl.AddModule(MakeModuleId(mtGJF2, 1))->Name1 = "Boom";
    appl.AddModule(MakeModuleId(mtGJF2, 2))->Name1 = "Winch";
    const uint8_t kinds[] = {ctVIN, ctDIN, ctDOUT, ctCOUT, ctECNT, ctMEM, ctTMR, ctFP};
    for (int i = 0; i < Channels; ++i) {
        const uint8_t kind = kinds[i % 8];
        const int slot = i / 8;
        const uint8_t moduleType = slot % 3 == 0 ? mtHVQ : mtGJF2;
        const uint8_t moduleNumber = slot % 3 == 0 ? 0 : static_cast<uint8_t>(slot % 3);
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, moduleType, moduleNumber, static_cast<unsigned>(slot / 3)));
        channel->Name1 = "Channel " + std::to_string(i);
        channel->Name2 = "Kanal " + std::to_string(i);
        channel->StoreValue = kind == ctECNT || kind == ctMEM;
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Benchmark";
}

// Processor time the calling thread has used, in seconds.
double ThreadCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Send(benchmark::State& state, bool cutFrames)
{
    test::TWholeMaster whole;
    test::TPtyMasterEmulator emulator(true);
    emulator.PaceInput(true);
    emulator.Emulator().SetBaudRate(Baud);
    test::TeachWholeApplication(emulator.Emulator(), whole);
    emulator.Start();
    QTemporaryDir dir;
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("Communication/ComPort", QString::fromStdString(emulator.SlavePath()));
    settings.setValue("Communication/BaudRate", Baud);
    std::unique_ptr<TComInterface> link = TComInterface::CreateOnSerialPort(settings, true);
    if (!link->IsOpen()) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    TApplInfo appl;
    FillApplication(appl);
    double wall = 0;
    double wireFromTool = 0;
    double wireToTool = 0;
    double cpu = 0;
    uint32_t retries = 0;
    int dropped = 0;
    const auto droppedByMaster = [&emulator] {
        return emulator.Locked([](test::TMasterEmulator& m) { return m.DroppedFrames(); });
    };
    for (auto _ : state) {
        TApplInfo copy;
        copy.Assign(appl);
        THeadlessCommProgress progress;
        std::optional<test::TStallingWriter> writer;
        if (cutFrames)
            writer.emplace(static_cast<TSerialLinkPort&>(link->Port()),
                           std::vector<test::TFrameCut>{{cmdChannel, 100}, {cmdModule, 2}, {cmdGetChannel, 100}},
                           droppedByMaster);
        link->ResetCounters();
        const uint64_t fromBefore = emulator.BytesFromTool();
        const uint64_t toBefore = emulator.BytesToTool();
        const int droppedBefore = droppedByMaster();
        const double cpuBefore = ThreadCpuSeconds();
        const auto start = Clock::now();
        try {
            SendApplicationToMaster(*link, copy, progress, {});
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        cpu = ThreadCpuSeconds() - cpuBefore;
        retries = link->RetryCount();
        dropped = droppedByMaster() - droppedBefore;
        const double fromTool = double(emulator.BytesFromTool() - fromBefore);
        const double toTool = double(emulator.BytesToTool() - toBefore);
        wall = seconds;
        wireFromTool = fromTool * 10.0 / double(Baud);
        wireToTool = toTool * 10.0 / double(Baud);
        state.SetIterationTime(seconds);
        state.counters["bytes_from_tool"] = fromTool;
        state.counters["bytes_to_tool"] = toTool;
    }
    state.counters["wall_s"] = wall;
    state.counters["wire_s"] = wireFromTool + wireToTool;
    state.counters["wire_to_tool_s"] = wireToTool;
    state.counters["wire_from_tool_s"] = wireFromTool;
    state.counters["send_per_wire"] = wireFromTool + wireToTool > 0 ? wall / (wireFromTool + wireToTool) : 0;
    state.counters["tool_share"] = wall > 0 ? (wall - wireToTool) / wall : 0;
    state.counters["tool_cpu_s"] = cpu;
    state.counters["retries"] = retries;
    state.counters["frames"] = link->FrameCount();
    state.counters["dropped_by_master"] = dropped;
    link.reset();
    emulator.Stop();
}

void SendReadBackVerify(benchmark::State& state)
{
    Send(state, false);
}

void SendWithCutFrames(benchmark::State& state)
{
    Send(state, true);
}

} // namespace

BENCHMARK(SendReadBackVerify)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SendWithCutFrames)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
