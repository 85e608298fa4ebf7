// Replays the seed corpus of the virtual-bus node fuzz target: every frame
// text that a host passes on, what a host that is not ours may write instead,
// and a mix, through our node of the bus.

#include "VirtualBusNodeFuzzInput.h"

#include "FuzzCorpus.h"
#include "VirtualBusSeedName.h"
#include "VirtualBusLines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using namespace vexa;

constexpr const char* Target = "VirtualBusNodeFuzz";

std::vector<uint8_t> Bytes(const QByteArray& bytes) { return {bytes.begin(), bytes.end()}; }

// "no data field" -> "no-data-field".
std::string Slug(const char* name)
{
    std::string slug;
    for (const char* c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    return slug;
}

constexpr char Mixed[] = "1##\ngarbage\n2##01\n3#\n\x00\xff";

// Each seed is followed by a "\n" when it is written to the node.
void WriteSeeds()
{
    QByteArray texts;
    size_t frames = 0;
    for (const test::TWellFormedBusLine& line : test::WellFormedBusLines()) {
        if (QByteArray(line.frame).isEmpty())
            continue;
        texts += (texts.isEmpty() ? "" : "\n") + QByteArray(line.frame);
        ++frames;
    }
    test::WriteCorpusSeed(Target, "frames-" + std::to_string(frames) + "-refused-0-every-form.bin", Bytes(texts));
    for (const test::THostileBusWrite& hostile : test::HostileHostWrites()) {
        if (hostile.bytes.size() > 1000)
            continue;
        test::WriteCorpusSeed(Target, "frames-0-refused-1-" + Slug(hostile.name) + ".bin", Bytes(hostile.bytes.chopped(1)));
    }
    test::WriteCorpusSeed(Target, "frames-0-refused-1-long-line.bin", Bytes("291##" + QByteArray(1000, 'a')));
    test::WriteCorpusSeed(Target, "frames-2-refused-3-mixed.bin",
                          Bytes(QByteArray(Mixed, sizeof(Mixed) - 1)));
}

} // namespace

TEST(VirtualBusNodeCorpusReplayTest, EverySeedGivesTheNodeItsWellFormedFramesOnly)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 10u);
    for (const auto& seed : seeds) {
        const vexafuzz::TVirtualBusResult result = vexafuzz::FuzzVirtualBusNode(seed.Bytes.data(), seed.Bytes.size());
        ASSERT_NO_FATAL_FAILURE(test::ExpectTheCountsOfTheName(seed.Name, result.Frames, result.Refused));
    }
}
