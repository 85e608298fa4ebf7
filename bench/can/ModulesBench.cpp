// The simulated modules of a full set (every model at every address it may
// have) under a master's load.
//
// BM_DispatchFullSet: recorded master cycles of the full set (configuration,
// output frames and input commands of every module) dispatched on one core to
// the engine, whose writes go into a CAN interface that is not open (every
// write is refused at once: no bus costs). Every input command finds its
// modules due, so each one builds and writes its input frames. Reports master
// frames per second and the time of a 200-frame pass, against the ~2,250
// frames/s of a full 250 kbit/s bus and the ~9,000 of 1 Mbit/s.
//
// BM_RoundTripUnderLoad: on the virtual bus, the master loads the bus with the
// full set's output and configuration frames at about 2,250 frames/s and asks
// in turn for the GJA2's, the GJF2's, the Nuv's and the WYK8's input frames,
// each no sooner than its 20 ms spacing allows; each command is timed from its
// write to the first input frame's arrival.

#include "CanBenchMain.h"
#include "CanMaster.h"
#include "TestBusJoin.h"
#include "CanMasterModels.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "platform/can/CanClock.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using vexa::test::TSimModel;

constexpr uint8_t ModuleTypeOf[] = {vexa::mtGJA, vexa::mtGJE, vexa::mtNuv, vexa::mtGJA2,
                                    vexa::mtGJH, vexa::mtWYK8, vexa::mtGJF2};

// Creates and enables every module of the full set; their events are counted.
void AddFullSet(vexa::sim::TVEXAsystem& engine, std::atomic<long>& events)
{
    for (const TSimModel model : vexa::test::AllSimModels) {
        for (uint8_t a = 0; a < vexa::test::ModelCommands(model).addresses; ++a) {
            vexa::sim::TVEXAExpansion* expansion =
                engine.CreateExpansion(vexa::MakeModuleId(ModuleTypeOf[static_cast<size_t>(model)], a));
            QObject::connect(expansion, &vexa::sim::TVEXAExpansion::OnOutputChange, expansion,
                             [&events](vexa::TChannelType, quint8, int) { ++events; }, Qt::DirectConnection);
            QObject::connect(expansion, &vexa::sim::TVEXAExpansion::OnIntegrate, expansion,
                             [&events](vexa::TChannelType, quint8, int) { ++events; }, Qt::DirectConnection);
            expansion->SetEnabled(true);
        }
    }
}

vexa::CanRxFrame RxFrame(const vexa::test::TMasterFrame& frame, uint64_t stamp)
{
    vexa::CanRxFrame rx;
    rx.Timestamp = stamp;
    rx.ArbitrationId = frame.first;
    rx.DataLength = static_cast<uint8_t>(std::min<qsizetype>(frame.second.size(), 8));
    std::memcpy(rx.Data, frame.second.constData(), rx.DataLength);
    return rx;
}

void BM_DispatchFullSet(benchmark::State& state)
{
    vexa::TCanInterface can; // not open: writes are dropped at once
    vexa::sim::TVEXAsystem engine(can);
    std::atomic<long> events{0};
    AddFullSet(engine, events);

    // Recorded cycles, one second apart and well ahead of the interface's
    // clock, so that every input command finds its modules due.
    const std::vector<vexa::test::TMasterFrame> cycle = vexa::test::FullSetCycle();
    const int cycles = 40;
    std::vector<vexa::CanRxFrame> recorded;
    const uint64_t start = vexa::CanClockNow() + 1'000'000'000ull;
    for (int k = 0; k < cycles; ++k)
        for (const auto& frame : cycle)
            recorded.push_back(RxFrame(frame, start + static_cast<uint64_t>(k) * 10'000'000ull));

    // Inputs whose set values reach the modules only when they build input frames.
    for (const uint8_t type : {vexa::mtGJA2, vexa::mtGJF2, vexa::mtWYK8})
        engine.Expansion(type, 0)->SetInput(vexa::ctVIN, 1, 5000);

    constexpr size_t Pass = 200;
    std::vector<double> passes;
    size_t next = 0;
    uint64_t shift = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        for (size_t i = 0; i < Pass; ++i) {
            vexa::CanRxFrame frame = recorded[next];
            frame.Timestamp += shift;
            engine.DispatchFrame(frame);
            if (++next == recorded.size()) {
                next = 0;
                shift += static_cast<uint64_t>(cycles) * 10'000'000ull;
            }
        }
        passes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
    for (const uint8_t type : {vexa::mtGJA2, vexa::mtGJF2, vexa::mtWYK8})
        if (engine.Expansion(type, 0)->VoltageInput(1).Value != 1023) {
            state.SkipWithError("the input commands built no input frames");
            return;
        }
    std::sort(passes.begin(), passes.end());
    const double median = passes[passes.size() / 2];
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Pass));
    state.counters["frames_per_cycle"] = static_cast<double>(cycle.size());
    state.counters["pass200_p50_us"] = median;
    state.counters["pass200_p99_us"] = passes[passes.size() * 99 / 100];
    state.counters["frames_per_s"] = Pass / median * 1e6;
    state.counters["x_250kbit"] = Pass / median * 1e6 / 2250.0;
    state.counters["x_1Mbit"] = Pass / median * 1e6 / 9000.0;
    state.counters["events"] = static_cast<double>(events.load());
}
BENCHMARK(BM_DispatchFullSet)->Iterations(2000)->Unit(benchmark::kMicrosecond);

struct Command {
    TSimModel model;
    uint32_t answer;
};

void BM_RoundTripUnderLoad(benchmark::State& state)
{
    vexa::test::TCanMaster master(vexa::test::TestBusUrl());
    vexa::TCanInterface can;
    if (!master.Connected() || !vexa::test::JoinTestBus(can, master.Peer())) {
        state.SkipWithError("no virtual bus");
        return;
    }
    vexa::sim::TVEXAsystem engine(can);
    std::atomic<long> events{0};
    AddFullSet(engine, events);
    vexa::sim::TThreadCAN thread(can);
    // When the latest network command reached the engine, and how long the
    // engine took to answer it (its frames written).
    std::atomic<Clock::rep> commandRouted{0};
    std::atomic<Clock::rep> commandTook{0};
    thread.SetRouting([&](const vexa::CanRxFrame& frame) {
        if (frame.ArbitrationId != 0) {
            engine.DispatchFrame(frame);
            return;
        }
        const Clock::time_point routed = Clock::now();
        commandRouted.store(routed.time_since_epoch().count());
        engine.DispatchFrame(frame);
        commandTook.store((Clock::now() - routed).count());
    });
    thread.SetTimers([&](Clock::time_point now) { return engine.CheckWatchdogs(now); });
    thread.StartRun();

    // The load: every module's configuration and output frames, in cycles
    // whose period gives about 2,250 frames/s.
    std::vector<vexa::test::TMasterFrame> load;
    for (const TSimModel model : vexa::test::AllSimModels)
        for (uint8_t a = 0; a < vexa::test::ModelCommands(model).addresses; ++a) {
            const auto frames = vexa::test::ModuleFrames(model, a);
            load.insert(load.end(), frames.begin(), frames.end());
        }
    const auto period = std::chrono::milliseconds(std::max<long>(1, std::lround(load.size() * 1000.0 / 2250.0)));
    master.StartCycles(period, load);
    const auto loadStart = Clock::now();
    std::this_thread::sleep_for(100ms);

    const std::array<Command, 4> commands = {Command{TSimModel::GJA2, 315}, Command{TSimModel::GJF2, 415},
                                             Command{TSimModel::Nuv, 616}, Command{TSimModel::WYK8, 1816}};
    std::array<Clock::time_point, 4> lastOfKind{};
    const int count = static_cast<int>(state.range(0));
    std::vector<double> roundTrips;
    std::vector<double> toEngine;
    std::vector<double> inEngine;
    int lost = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const size_t kind = static_cast<size_t>(i) % commands.size();
            std::this_thread::sleep_until(lastOfKind[kind] + 21ms);
            const size_t from = master.Mark();
            const auto command = vexa::test::InputCommand(commands[kind].model);
            const Clock::time_point sent = master.SendFrame(command.first, command.second);
            const auto answer = master.AwaitAnswer(commands[kind].answer, 1000, from);
            lastOfKind[kind] = Clock::now();
            if (!answer) {
                ++lost;
                continue;
            }
            roundTrips.push_back(std::chrono::duration<double, std::micro>(answer->at - sent).count());
            const Clock::time_point routed{Clock::duration{commandRouted.load()}};
            toEngine.push_back(std::chrono::duration<double, std::micro>(routed - sent).count());
            inEngine.push_back(std::chrono::duration<double, std::micro>(Clock::duration{commandTook.load()}).count());
            if (master.Mark() > 100000)
                master.Peer().ClearReceived();
        }
    }
    const double loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
    const int loadCycles = master.CyclesSent();
    master.StopCycles();
    thread.Terminate();
    thread.wait();
    std::sort(roundTrips.begin(), roundTrips.end());
    std::sort(toEngine.begin(), toEngine.end());
    std::sort(inEngine.begin(), inEngine.end());
    if (roundTrips.empty()) {
        state.SkipWithError("no answers");
        return;
    }
    // The parts of the round trip: the way to the engine, the engine's answer
    // (dispatch and writes); the rest is the way back over the virtual bus.
    state.counters["to_engine_p50_us"] = toEngine[toEngine.size() / 2];
    state.counters["to_engine_p99_us"] = toEngine[toEngine.size() * 99 / 100];
    state.counters["in_engine_p50_us"] = inEngine[inEngine.size() / 2];
    state.counters["in_engine_p99_us"] = inEngine[inEngine.size() * 99 / 100];
    state.counters["load_frames_per_s"] = loadCycles * static_cast<double>(load.size()) / loadSeconds;
    state.counters["commands"] = static_cast<double>(roundTrips.size());
    state.counters["unanswered"] = lost;
    state.counters["p50_us"] = roundTrips[roundTrips.size() / 2];
    state.counters["p99_us"] = roundTrips[roundTrips.size() * 99 / 100];
    state.counters["max_us"] = roundTrips.back();
}
BENCHMARK(BM_RoundTripUnderLoad)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return vexa::bench::RunCanBenchmarks(argc, argv);
}
