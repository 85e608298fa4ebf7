// A whole send against the master-module emulator on a pseudo-terminal paced at
// 57600 baud, through the real serial port code: the send, the read-back and
// the verify of a 200-channel application. Reported beside the wall time: the
// time all frames of both directions need on the wire at that rate (wire_s),
// split into the master's replies (wire_to_tool_s; the emulator paces them)
// and the tool's requests (wire_from_tool_s; a pseudo-terminal passes them at
// once, so the tool's own byte gaps stand in for the line), and the tool's
// share: the part of the wall time that is not the master's paced replies.

#include "MasterWholeApplication.h"
#include "PtyMasterEmulator.h"

#include "link/ApplicationSend.h"
#include "link/ComInterface.h"
#include "link/CommProgress.h"
#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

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

void SendReadBackVerify(benchmark::State& state)
{
    test::TWholeMaster whole;
    test::TPtyMasterEmulator emulator(true);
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
    for (auto _ : state) {
        TApplInfo copy;
        copy.Assign(appl);
        THeadlessCommProgress progress;
        const uint64_t fromBefore = emulator.BytesFromTool();
        const uint64_t toBefore = emulator.BytesToTool();
        const auto start = Clock::now();
        try {
            SendApplicationToMaster(*link, copy, progress, {});
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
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
    state.counters["tool_share"] = wall > 0 ? (wall - wireToTool) / wall : 0;
    state.counters["retries"] = link->RetryCount();
    state.counters["frames"] = link->FrameCount();
    link.reset();
    emulator.Stop();
}

} // namespace

BENCHMARK(SendReadBackVerify)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
