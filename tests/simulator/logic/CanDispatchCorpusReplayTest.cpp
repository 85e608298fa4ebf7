// Replays the seed corpus of the CAN-dispatch fuzz target: a master's frames
// (identity requests, network commands, whole master cycles of every simulated
// model) with J1939 frames and remote frames between them reach the engine
// through the CAN layer and the receive thread, every 11-bit frame routed.

#include "CanDispatchFuzzInput.h"

#include "CanMaster.h"
#include "CanMasterModels.h"
#include "FuzzCorpus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace vexa;
using test::TMasterFrame;

constexpr const char* Target = "CanDispatchFuzz";

void Add(std::vector<uint8_t>& seed, uint32_t word, const QByteArray& data)
{
    for (int shift = 0; shift < 32; shift += 8)
        seed.push_back(static_cast<uint8_t>(word >> shift));
    seed.push_back(static_cast<uint8_t>(data.size()));
    seed.insert(seed.end(), data.begin(), data.end());
}

std::vector<uint8_t> Frames(const std::vector<TMasterFrame>& frames)
{
    std::vector<uint8_t> seed;
    for (const auto& [id, data] : frames)
        Add(seed, id, data);
    return seed;
}

void WriteSeeds()
{
    std::vector<TMasterFrame> identities;
    for (uint8_t object = 0; object < 4; ++object)
        identities.push_back(test::IdentityRequestFrame(object, 0));
    identities.push_back(test::NetworkCommandFrame(0, 1));
    test::WriteCorpusSeed(Target, "routed-5-identity.bin", Frames(identities));

    std::vector<TMasterFrame> cycles;
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const TMasterFrame& frame : test::FullSetCycle())
            cycles.push_back(frame);
    test::WriteCorpusSeed(Target, "routed-" + std::to_string(cycles.size()) + "-cycles.bin", Frames(cycles));

    std::vector<uint8_t> mixed = Frames({test::NetworkCommandFrame(0, 1)});
    Add(mixed, 0x80000000u | 0x18FEF100u, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)); // J1939
    Add(mixed, 0x40000000u | 0x123u, QByteArray());                                          // remote
    Add(mixed, 0x80000000u | 0x40000000u | 0x0CF00400u, QByteArray());                        // J1939 remote
    for (const TMasterFrame& frame : test::FullSetCycle())
        Add(mixed, frame.first, frame.second);
    test::WriteCorpusSeed(Target, "routed-" + std::to_string(2 + test::FullSetCycle().size()) + "-mixed.bin", mixed);
    test::WriteCorpusSeed(Target, "routed-0-empty.bin", {});
}

} // namespace

namespace {

// Replays every seed on this program's test bus and ends the process with the
// number of seeds whose frames were not all routed.
[[noreturn]] void ReplayAndExit()
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    int wrong = seeds.size() >= 4 ? 0 : 1;
    {
        vexafuzz::EnsureCanApplication();
        vexafuzz::TCanDispatchBench bench(test::TestBusUrl());
        for (const auto& seed : seeds) {
            const size_t dash = seed.Name.find('-');
            const size_t expected = std::stoul(seed.Name.substr(dash + 1));
            const size_t routed = bench.Feed(seed.Bytes.data(), seed.Bytes.size());
            if (routed != expected) {
                std::fprintf(stderr, "%s: %zu routed\n", seed.Name.c_str(), routed);
                ++wrong;
            }
        }
    }
    std::exit(wrong);
}

} // namespace

// In a process of its own: the bus the replay hosts stays out of the other
// tests' way.
TEST(CanDispatchCorpusReplayTest, EveryElevenBitFrameReachesTheRoutingInOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReplayAndExit(), testing::ExitedWithCode(0), "");
}
