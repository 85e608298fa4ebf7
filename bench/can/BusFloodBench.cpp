// The simulator program hosting its virtual bus under a flood, as another user
// of the machine may make one: a well-behaved sender writes valid frames as
// fast as the host takes them (/0), or 77,000 a second (/77000), while 300
// nodes that joined the bus never read a byte. Measured on the real vexasim
// (with a GJA to answer):
//
//   rss_before_MB       its resident memory before the flood
//   rss_growth_MB       the growth at its peak during the flood (bound: 256 MB)
//   rss_after_MB        the growth left once the silent nodes and the sender left
//   flood_frames/s      the frames per second the host took from the sender
//   listener_frames/s   the frames per second a well-behaved reading node received
//   identity_p50_ms,    the round trip of a master's identity request, one every
//   identity_max_ms,    50 ms during the flood, to the GJA's answer; and the
//   identity_answered   share of them answered within a second
//   after_tail_ms       once the sender has stopped (the silent nodes still
//                       joined), how long the flood's frames it had written
//                       still reached the master: the flood's tail on the bus
//   after_first_ms      the time from the tail's end to the GJA's first answer
//                       after it, the master asking every 50 ms from the
//                       sender's stop (-1: none within 20 s of the stop)
//   after_answered      then the share of 10 identity requests, one every 100 ms,
//                       answered within a second
//   master_joined       1 when the master is still on the bus at the end (a node
//                       that reads slower than the flood for two seconds is not)
//
// The well-behaved nodes join before the silent ones. The flood lasts 5 s by
// default; --flood_seconds=N sets it (30 for the figures of the README).

#include "CanBenchMain.h"
#include "CanBusPeer.h"
#include "PlainBusNode.h"
#include "ProcessMemory.h"
#include "SimulatorProgram.h"
#include "model/ApplInfo.h"
#include "model/ModuleTypes.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int SilentNodes = 300;
constexpr uint32_t GjaIdentityId = 11;
constexpr uint32_t FloodId = 1000;
int FloodSeconds = 5;

// The simulator program with a GJA, hosting the bus on a free port.
class TSimulatorUnderTest {
public:
    TSimulatorUnderTest() : port_(vexa::test::FreeTcpPort())
    {
        const QString application = program_.HomeFile(QStringLiteral("gja.idt"));
        vexa::TApplInfo appl;
        appl.AddModule(vexa::MakeModuleId(vexa::mtGJA, 0));
        appl.SaveToFile(application.toStdString());
        running_ = program_.Start(Url(), {application}, {}, QProcess::ForwardedChannels) && program_.AwaitRun();
    }

    bool Running() const { return running_ && program_.Running(); }
    qint64 Pid() const { return program_.Pid(); }
    uint16_t Port() const { return port_; }
    QString Url() const { return vexa::test::TestBusUrl(port_); }

private:
    vexa::test::TSimulatorProgram program_{QStringLiteral(VEXA_SIM_PROGRAM)};
    uint16_t port_;
    bool running_ = false;
};

double Megabytes(long kib) { return static_cast<double>(kib) / 1024.0; }

void BM_FloodWithSilentNodes(benchmark::State& state)
{
    TSimulatorUnderTest simulator;
    if (!simulator.Running()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    // The well-behaved nodes first: the master (our node), a reading node and the sender.
    vexa::test::TCanBusPeer master(simulator.Url());
    const int listener = vexa::test::JoinBusAsPlainNode(simulator.Port());
    const int sender = vexa::test::JoinBusAsPlainNode(simulator.Port());
    if (!master.Connected() || listener < 0 || sender < 0 ||
        !master.AwaitFrame([](const vexa::test::TPeerFrame& f) { return f.id == 940; }, 3000)) {
        for (const int fd : {listener, sender})
            if (fd >= 0)
                ::close(fd);
        state.SkipWithError("the well-behaved nodes could not join");
        return;
    }
    std::this_thread::sleep_for(200ms);
    const long before = vexa::test::ResidentKiB(simulator.Pid());

    std::vector<int> silent;
    for (int i = 0; i < SilentNodes; ++i)
        if (const int fd = vexa::test::JoinBusAsPlainNode(simulator.Port()); fd >= 0)
            silent.push_back(fd);

    for (auto _ : state) {
        std::atomic<bool> flooding{true};
        std::atomic<long> peak{before};
        std::atomic<uint64_t> sentBytes{0};
        std::atomic<uint64_t> heard{0};
        // When the master last heard a frame of the flood.
        std::atomic<Clock::rep> lastFloodFrame{0};
        master.SetOnFrame([&lastFloodFrame](const vexa::test::TPeerFrame& f) {
            if (f.id == FloodId)
                lastFloodFrame = f.at.time_since_epoch().count();
        });
        const std::string line = "can0:" + std::to_string(FloodId) + "##0102030405060708\n";
        std::string burst;
        for (int i = 0; i < 2000; ++i)
            burst += line;
        // Unpaced: bursts of 2,000 frames as fast as the host takes them.
        // Paced: the frames of each millisecond at its start.
        const int64_t rate = state.range(0);
        std::thread flood([&] {
            auto tick = Clock::now();
            int64_t due = 0;
            while (flooding.load()) {
                size_t bytes = burst.size();
                if (rate > 0) {
                    tick += 1ms;
                    std::this_thread::sleep_until(tick);
                    due += rate;
                    bytes = static_cast<size_t>(due / 1000) * line.size();
                    due %= 1000;
                }
                for (size_t sent = 0; sent < bytes && flooding.load();) {
                    const ssize_t n = ::send(sender, burst.data(), std::min(bytes - sent, burst.size()), MSG_NOSIGNAL);
                    if (n <= 0)
                        return;
                    sent += static_cast<size_t>(n);
                    sentBytes += static_cast<uint64_t>(n);
                }
            }
        });
        std::thread listen([&] {
            std::vector<char> chunk(1 << 16);
            pollfd wait{listener, POLLIN, 0};
            while (flooding.load()) {
                if (::poll(&wait, 1, 100) <= 0)
                    continue;
                const ssize_t n = ::recv(listener, chunk.data(), chunk.size(), 0);
                if (n <= 0)
                    break;
                heard += static_cast<uint64_t>(std::count(chunk.begin(), chunk.begin() + n, '\n'));
            }
        });
        std::thread sample([&] {
            while (flooding.load()) {
                peak = std::max(peak.load(), vexa::test::ResidentKiB(simulator.Pid()));
                std::this_thread::sleep_for(100ms);
            }
        });

        std::vector<double> roundTrips;
        int asked = 0;
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(FloodSeconds);
        while (Clock::now() < end) {
            master.ClearReceived();
            const auto asking = master.Send(0, QByteArray::fromHex("000100"));
            ++asked;
            const auto answer = master.AwaitFrame(
                [](const vexa::test::TPeerFrame& f) { return f.id == GjaIdentityId; }, 1000, 0);
            if (answer)
                roundTrips.push_back(std::chrono::duration<double, std::milli>(answer->at - asking).count());
            std::this_thread::sleep_until(asking + 50ms);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        flooding = false;
        flood.join();
        const auto floodEnd = Clock::now();
        listen.join();
        sample.join();
        state.SetIterationTime(seconds);

        // After the flood: the master asks every 50 ms until its tail has
        // ended and an answer came after that end.
        const auto lastFlood = [&lastFloodFrame] { return Clock::time_point(Clock::duration(lastFloodFrame.load())); };
        std::optional<Clock::time_point> tailEnd;
        std::optional<Clock::time_point> firstAnswer;
        while (!firstAnswer && Clock::now() < floodEnd + 20s) {
            master.ClearReceived();
            const auto asking = master.Send(0, QByteArray::fromHex("000100"));
            const auto answer = master.AwaitFrame(
                [](const vexa::test::TPeerFrame& f) { return f.id == GjaIdentityId; }, 50, 0);
            std::this_thread::sleep_until(asking + 50ms);
            if (!tailEnd && Clock::now() - lastFlood() >= 300ms)
                tailEnd = std::max(floodEnd, lastFlood());
            if (tailEnd && answer && answer->at >= *tailEnd)
                firstAnswer = answer->at;
        }
        int answeredAfter = 0;
        for (int i = 0; i < 10; ++i) {
            master.ClearReceived();
            const auto asking = master.Send(0, QByteArray::fromHex("000100"));
            if (master.AwaitFrame([](const vexa::test::TPeerFrame& f) { return f.id == GjaIdentityId; }, 1000, 0))
                ++answeredAfter;
            std::this_thread::sleep_until(asking + 100ms);
        }
        master.SetOnFrame(nullptr);

        std::sort(roundTrips.begin(), roundTrips.end());
        state.counters["flood_frames/s"] = static_cast<double>(sentBytes.load() / line.size()) / seconds;
        state.counters["listener_frames/s"] = static_cast<double>(heard.load()) / seconds;
        state.counters["identity_answered"] = static_cast<double>(roundTrips.size()) / std::max(1, asked);
        state.counters["identity_p50_ms"] = roundTrips.empty() ? -1 : roundTrips[roundTrips.size() / 2];
        state.counters["identity_max_ms"] = roundTrips.empty() ? -1 : roundTrips.back();
        state.counters["rss_before_MB"] = Megabytes(before);
        state.counters["rss_growth_MB"] = Megabytes(peak.load() - before);
        state.counters["after_tail_ms"] =
            !tailEnd ? -1 : std::chrono::duration<double, std::milli>(*tailEnd - floodEnd).count();
        state.counters["after_first_ms"] =
            !firstAnswer ? -1 : std::chrono::duration<double, std::milli>(*firstAnswer - *tailEnd).count();
        state.counters["after_answered"] = answeredAfter / 10.0;
        state.counters["master_joined"] = master.Connected() ? 1 : 0;
    }

    // Everybody but the master leaves; what is left after a few seconds.
    for (const int fd : silent)
        ::close(fd);
    ::close(sender);
    ::close(listener);
    std::this_thread::sleep_for(3s);
    state.counters["rss_after_MB"] = Megabytes(vexa::test::ResidentKiB(simulator.Pid()) - before);
    state.counters["silent_nodes_joined"] = static_cast<double>(silent.size());
    if (!simulator.Running())
        state.SkipWithError("the simulator ended");
}
BENCHMARK(BM_FloodWithSilentNodes)->Arg(0)->Arg(77000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Takes --flood_seconds=N off the command line.
void TakeFloodSeconds(int& argc, char** argv)
{
    const std::string flag = "--flood_seconds=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag.c_str(), flag.size()) == 0)
            FloodSeconds = std::max(1, std::atoi(argv[i] + flag.size()));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

} // namespace

int main(int argc, char** argv)
{
    TakeFloodSeconds(argc, argv);
    return vexa::bench::RunCanBenchmarks(argc, argv);
}
