// The simulator's receive path on the virtual bus: how many frames per second
// the receive thread reads and hands to an (empty) routing, and how long a
// frame takes from the peer's write to its routing. For comparison a full bus
// carries about 2,250 frames/s at 250 kbit/s and about 9,000 at 1 Mbit/s.

#include "CanBenchMain.h"
#include "CanBusPeer.h"
#include "TestBusJoin.h"
#include "simulator/ThreadCAN.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct BusUnderTest {
    BusUnderTest() : peer(vexa::test::TestBusUrl())
    {
        ok = vexa::test::JoinTestBus(can, peer);
    }
    vexa::test::TCanBusPeer peer;
    vexa::TCanInterface can;
    bool ok = false;
};

BusUnderTest& Bus()
{
    static BusUnderTest bus;
    return bus;
}

// Bursts of frames as fast as the peer can write them; the time is from the
// first write to the last frame routed.
void BM_ReceiveThroughput(benchmark::State& state)
{
    BusUnderTest& bus = Bus();
    if (!bus.ok) {
        state.SkipWithError("no virtual bus");
        return;
    }
    const int burst = static_cast<int>(state.range(0));
    std::atomic<int> routed{0};
    vexa::sim::TThreadCAN thread(bus.can);
    thread.SetRouting([&](const vexa::CanRxFrame&) { routed.fetch_add(1, std::memory_order_relaxed); });
    thread.StartRun();
    std::vector<std::pair<uint32_t, QByteArray>> frames;
    for (int i = 0; i < burst; ++i)
        frames.emplace_back(static_cast<uint32_t>(100 + i % 500), QByteArray(8, static_cast<char>(i)));
    int64_t total = 0;
    for (auto _ : state) {
        routed.store(0);
        const auto start = Clock::now();
        bus.peer.SendMany(frames);
        const auto deadline = start + 10s;
        while (routed.load() < burst && Clock::now() < deadline)
            std::this_thread::sleep_for(50us);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        total += routed.load();
    }
    thread.Terminate();
    thread.wait();
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveThroughput)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frames paced at `range(0)` per second; the latency from each write to its routing.
void BM_WriteToRoutingLatency(benchmark::State& state)
{
    BusUnderTest& bus = Bus();
    if (!bus.ok) {
        state.SkipWithError("no virtual bus");
        return;
    }
    const int rate = static_cast<int>(state.range(0));
    const auto spacing = std::chrono::microseconds(1000000 / rate);
    constexpr int Frames = 1000;
    std::vector<Clock::time_point> routedAt(Frames);
    std::atomic<int> routed{0};
    vexa::sim::TThreadCAN thread(bus.can);
    thread.SetRouting([&](const vexa::CanRxFrame& frame) {
        const int index = frame.Data[0] | (frame.Data[1] << 8);
        if (index < Frames)
            routedAt[static_cast<size_t>(index)] = Clock::now();
        routed.fetch_add(1, std::memory_order_release);
    });
    thread.StartRun();
    std::vector<double> latencies;
    for (auto _ : state) {
        routed.store(0);
        std::vector<Clock::time_point> sentAt(Frames);
        auto next = Clock::now();
        for (int i = 0; i < Frames; ++i) {
            std::this_thread::sleep_until(next);
            next += spacing;
            QByteArray data(2, 0);
            data[0] = static_cast<char>(i & 0xFF);
            data[1] = static_cast<char>(i >> 8);
            sentAt[static_cast<size_t>(i)] = bus.peer.SendMany({{201u, data}}).front();
        }
        const auto deadline = Clock::now() + 5s;
        while (routed.load(std::memory_order_acquire) < Frames && Clock::now() < deadline)
            std::this_thread::sleep_for(100us);
        for (int i = 0; i < Frames; ++i)
            latencies.push_back(std::chrono::duration<double, std::micro>(routedAt[static_cast<size_t>(i)] - sentAt[static_cast<size_t>(i)]).count());
    }
    thread.Terminate();
    thread.wait();
    std::sort(latencies.begin(), latencies.end());
    state.counters["p50_us"] = latencies[latencies.size() / 2];
    state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
}
BENCHMARK(BM_WriteToRoutingLatency)->Arg(2250)->Arg(9000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return vexa::bench::RunCanBenchmarks(argc, argv);
}
