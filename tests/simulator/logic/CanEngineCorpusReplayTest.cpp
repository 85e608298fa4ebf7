// Replays the seed corpus of the CAN-engine fuzz target: the master's frames
// to every simulated module (outputs, configuration, J1939, network
// commands), short and remote frames.

#include "CanEngineFuzzInput.h"

#include "FuzzCorpus.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

constexpr const char* Target = "CanEngineFuzz";

// One frame of the engine fuzz input, with the master's identifier and payload, whether it is a
// remote frame, and how many steps pass before it.
struct TSeedFrame {
    uint16_t Id;
    std::vector<uint8_t> Data;
    bool Remote = false;
    uint8_t Steps = 1; // 5 ms each
};

// Encodes each frame as the low and then the high byte of the identifier, then a byte with the
// length in bits 0-3, the remote flag in bit 4 and Steps in bits 5-7, then the data. Example:
// {102, Full, false, 7} gives 0x66, 0x00, 0xE8 (8 | 7 << 5), then Full's 8 bytes. Steps above 7 do
// not fit the three top bits.
std::vector<uint8_t> Frames(const std::vector<TSeedFrame>& frames)
{
    std::vector<uint8_t> bytes;
    for (const TSeedFrame& frame : frames) {
        bytes.push_back(uint8_t(frame.Id));
        bytes.push_back(uint8_t(frame.Id >> 8));
        bytes.push_back(uint8_t(frame.Data.size() | (frame.Remote ? 0x10 : 0) | frame.Steps << 5));
        bytes.insert(bytes.end(), frame.Data.begin(), frame.Data.end());
    }
    return bytes;
}

// Two fixed 8-byte payloads that each output identifier below is sent with.
const std::vector<uint8_t> Full = {0xFF, 0x0F, 0x00, 0x10, 0xFF, 0xFF, 0x3F, 0x80};
const std::vector<uint8_t> Pattern = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

void WriteSeeds()
{
    // Outputs and configuration of GJA 0, GJE 1, Nuv 0, GJA2 2, WYK8 and GJF2 3.
    std::vector<TSeedFrame> outputs;
    // Each of the 18 identifiers gets both payloads, so the seed holds 36 frames.
    for (uint16_t id : {100, 101, 102, 210, 211, 614, 600, 330, 338, 339, 1810, 1821, 1822, 1823, 440, 448, 449, 1997})
        for (const auto& data : {Full, Pattern})
            outputs.push_back({id, data});
    test::WriteCorpusSeed(Target, "outputs-every-module.bin", Frames(outputs));

    // Frames on identifier 0 with three data bytes each; the ten identifiers added next carry
    // Pattern.
    std::vector<TSeedFrame> network = {{0, {0, 1, 0}}, {0, {0, 1, 1}}, {0, {11, 0, 7}}, {0, {21, 0, 5}},
                                       {0, {33, 0, 32}}, {0, {44, 0, 42}}, {0, {61, 0, 62}}};
    for (uint16_t id = 1955; id <= 1964; ++id)
        network.push_back({id, Pattern});
    test::WriteCorpusSeed(Target, "network-and-j1939.bin", Frames(network));

    std::vector<TSeedFrame> shortFrames;
    // Lengths 0 through 8, each a prefix of Full, on five identifiers: 45 frames, including empty
    // ones.
    for (uint8_t length = 0; length <= 8; ++length)
        for (uint16_t id : {0, 102, 338, 1821, 448})
            shortFrames.push_back({id, std::vector<uint8_t>(Full.begin(), Full.begin() + length)});
    test::WriteCorpusSeed(Target, "short-frames.bin", Frames(shortFrames));
    // Remote frames with and without data, and frames that come 7 steps after the one before.
    test::WriteCorpusSeed(Target, "remote-and-late.bin",
                          Frames({{102, {}, true}, {102, Full, false, 7}, {338, Pattern, true, 7}, {0, {0, 1, 0}, false, 7}}));
}

} // namespace

TEST(CanEngineCorpusReplayTest, EverySeedKeepsTheOutputsInRange)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    // WriteSeeds writes four seeds.
    ASSERT_GE(seeds.size(), 4u);
    for (const auto& seed : seeds) {
        const int reported = vexafuzz::FuzzCanEngine(seed.Bytes.data(), seed.Bytes.size());
        // Only the outputs seed has a required result, a positive count. The other seeds are
        // replayed, but their result is not compared here.
        if (seed.Name == "outputs-every-module.bin") {
            EXPECT_GT(reported, 0);
        }
    }
}
