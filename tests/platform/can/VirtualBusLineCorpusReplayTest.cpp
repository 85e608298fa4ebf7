// Replays the seed corpus of the virtual-bus line fuzz target: every form of
// line the plug-in's nodes write, the malformed lines that once ended a
// process on the bus, a mix, and a node that leaves its channel and writes on,
// through the line reader and through our host to a node of Qt's plug-in.

#include "VirtualBusLineFuzzInput.h"

#include "FuzzCorpus.h"
#include "VirtualBusSeedName.h"
#include "VirtualBusLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vexa;

constexpr const char* Target = "VirtualBusLineFuzz";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each seed is followed by a "\n" when it is written to the host.
void WriteSeeds()
{
    std::string forms;
    size_t can0 = 0;
    for (const test::TWellFormedBusLine& line : test::WellFormedBusLines()) {
        forms += std::string(forms.empty() ? "" : "\n") + line.line;
        can0 += line.channel == 0 && *line.frame ? 1 : 0;
    }
    test::WriteCorpusSeed(Target, "frames-" + std::to_string(can0) + "-refused-0-every-form.bin", Bytes(forms));
    test::WriteCorpusSeed(Target, "frames-0-refused-1-no-fields.bin", Bytes("connect:can0\ncan0:garbage"));
    test::WriteCorpusSeed(Target, "frames-0-refused-1-empty-frame.bin", Bytes("connect:can0\ncan0:"));
    test::WriteCorpusSeed(Target, "frames-0-refused-1-bad-hex.bin", Bytes("can0:291##0g1z"));
    test::WriteCorpusSeed(Target, "frames-0-refused-1-long-line.bin", Bytes("can0:291##" + std::string(1000, 'a')));
    test::WriteCorpusSeed(Target, "frames-0-refused-1-binary.bin", Bytes(std::string("can0:\x01\xff#\x80\x00#\x7f", 12)));
    test::WriteCorpusSeed(Target, "frames-2-refused-3-mixed.bin",
                          Bytes(std::string("can0:1##\ngarbage\ncan0:2##01\ncan0:3#\n\x00\xff", 38)));
    // Nothing after the leave is taken: neither the frame nor the refused line.
    test::WriteCorpusSeed(Target, "frames-1-refused-1-leaves-and-writes-on.bin",
                          Bytes("can0:1##\ngarbage\ndisconnect:can0\ncan0:2##\ngarbage"));
}

} // namespace

TEST(VirtualBusLineCorpusReplayTest, EverySeedPassesItsWellFormedFramesOnlyToTheNode)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 8u);
    for (const auto& seed : seeds) {
        const vexafuzz::TVirtualBusResult result = vexafuzz::FuzzVirtualBusLines(seed.Bytes.data(), seed.Bytes.size());
        ASSERT_NO_FATAL_FAILURE(test::ExpectTheCountsOfTheName(seed.Name, result.Frames, result.Refused));
    }
}
