// The simulation engine against a master on the virtual bus: the round trip
// from the master's network command to the module's input frame. The master
// asks in turn for the GJA's first and second input frames and the GJE's input
// frames, each kind no sooner than its 20 ms spacing allows, and times each
// command from its write to the answer's arrival.

#include "CanBenchMain.h"
#include "CanMaster.h"
#include "TestBusJoin.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "simulator/ThreadCAN.h"
#include "simulator/engine/VEXAsystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The answers' times in microseconds, and the commands left unanswered.
void ReportTimes(benchmark::State& state, std::vector<double> times, int lost)
{
    std::sort(times.begin(), times.end());
    if (times.empty()) {
        state.SkipWithError("no answers");
        return;
    }
    state.counters["answers"] = static_cast<double>(times.size());
    state.counters["unanswered"] = lost;
    state.counters["p50_us"] = times[times.size() / 2];
    state.counters["p90_us"] = times[times.size() * 90 / 100];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["over_10ms"] =
        static_cast<double>(times.end() - std::upper_bound(times.begin(), times.end(), 10000.0));
    state.counters["max_us"] = times.back();
}

struct Command {
    uint8_t node;
    uint8_t code;
    uint32_t answer;
};

void BM_CommandToInputFrame(benchmark::State& state)
{
    vexa::test::TCanMaster master(vexa::test::TestBusUrl());
    vexa::TCanInterface can;
    if (!master.Connected() || !vexa::test::JoinTestBus(can, master.Peer())) {
        state.SkipWithError("no virtual bus");
        return;
    }
    vexa::sim::TVEXAsystem engine(can);
    vexa::sim::TThreadCAN thread(can);
    thread.SetRouting([&](const vexa::CanRxFrame& frame) { engine.DispatchFrame(frame); });
    thread.SetTimers([&](Clock::time_point now) { return engine.CheckWatchdogs(now); });
    engine.CreateExpansion(vexa::MakeModuleId(vexa::mtGJA, 0))->SetEnabled(true);
    engine.CreateExpansion(vexa::MakeModuleId(vexa::mtGJE, 0))->SetEnabled(true);
    thread.StartRun();

    const std::array<Command, 3> commands = {Command{10, 5, 103}, Command{10, 6, 104}, Command{20, 4, 202}};
    std::array<Clock::time_point, 3> lastOfKind{};
    const int count = static_cast<int>(state.range(0));
    std::vector<double> roundTrips;
    int lost = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const size_t kind = static_cast<size_t>(i) % commands.size();
            // The module answers a kind only 20 ms after its previous answer.
            std::this_thread::sleep_until(lastOfKind[kind] + 21ms);
            const size_t from = master.Mark();
            const Clock::time_point sent = master.NetworkCommand(commands[kind].node, commands[kind].code);
            const auto answer = master.AwaitAnswer(commands[kind].answer, 1000, from);
            lastOfKind[kind] = Clock::now();
            if (!answer) {
                ++lost;
                continue;
            }
            roundTrips.push_back(std::chrono::duration<double, std::micro>(answer->at - sent).count());
            if (master.Mark() > 100000)
                master.Peer().ClearReceived();
        }
    }
    thread.Terminate();
    thread.wait();
    ReportTimes(state, roundTrips, lost);
}
BENCHMARK(BM_CommandToInputFrame)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

// An answer of two frames: the simulator's process relays the virtual bus (run
// alone, the simulator opens it first, as usually), the master joins it, and the GJA2 answers the master's
// network command 30/0 with its two input frames back to back. Timed from the
// command's write to the second frame's arrival at the master: a relay that
// waits for the first frame's acknowledgement (Nagle's algorithm against a
// delayed acknowledgement) holds the second one back for tens of milliseconds.
void BM_TwoFrameAnswer(benchmark::State& state)
{
    const QString url = vexa::test::TestBusUrl();
    vexa::TCanInterface can;
    if (!vexa::test::OpenOnTestBus(can, url)) {
        state.SkipWithError("no virtual bus");
        return;
    }
    vexa::test::TCanMaster master(url);
    if (!master.Connected() || !master.Peer().AwaitJoined([&can] { vexa::test::WriteJoinProbe(can); })) {
        state.SkipWithError("the master did not join");
        return;
    }
    vexa::sim::TVEXAsystem engine(can);
    vexa::sim::TThreadCAN thread(can);
    thread.SetRouting([&](const vexa::CanRxFrame& frame) { engine.DispatchFrame(frame); });
    engine.CreateExpansion(vexa::MakeModuleId(vexa::mtGJA2, 0))->SetEnabled(true);
    thread.StartRun();
    // Configuration 72: both input frames on.
    master.SendFrame(310, QByteArray::fromHex("4801000004"));
    std::this_thread::sleep_for(50ms);

    const int count = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    int lost = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // Each frame no sooner than its 20 ms spacing allows.
            std::this_thread::sleep_for(25ms);
            const size_t from = master.Mark();
            const Clock::time_point sent = master.NetworkCommand(30, 0);
            const auto second = master.AwaitAnswer(316, 1000, from);
            if (!second || !master.AwaitAnswer(315, 0, from)) {
                ++lost;
                continue;
            }
            latencies.push_back(std::chrono::duration<double, std::micro>(second->at - sent).count());
        }
    }
    thread.Terminate();
    thread.wait();
    ReportTimes(state, latencies, lost);
}
BENCHMARK(BM_TwoFrameAnswer)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return vexa::bench::RunCanBenchmarks(argc, argv);
}
