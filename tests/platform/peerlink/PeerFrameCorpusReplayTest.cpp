// Replays the seed corpus of the peer-link fuzz target: streams of the frames
// the tool and the simulator exchange, and malformed ones.

#include "PeerFrameFuzzInput.h"

#include "FuzzCorpus.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

constexpr const char* Target = "PeerFrameFuzz";

std::vector<uint8_t> Stream(const std::vector<TPeerFrame>& frames)
{
    QByteArray bytes;
    for (const TPeerFrame& frame : frames)
        bytes += EncodePeerFrame(frame);
    return {bytes.begin(), bytes.end()};
}

void WriteSeeds()
{
    const TPeerFrame notice = TPeerFrame::Message(4711, 5, 4711);
    const TPeerFrame copy = TPeerFrame::CopyData(4711, 1, "/tmp/backup.idt|Pump.idt");
    const TPeerFrame macro = TPeerFrame::Execute(4711, "[FileOpen(\"/tmp/a.idt\")]");
    const TPeerFrame handled = TPeerFrame::Handled(815);
    test::WriteCorpusSeed(Target, "frames-4-every-kind.bin", Stream({notice, copy, macro, handled}));
    test::WriteCorpusSeed(Target, "frames-1-error-text.bin",
                          Stream({TPeerFrame::CopyData(4711, 1, "*ERROR*|The backup file could not be written.")}));

    std::vector<uint8_t> tooLong = Stream({handled});
    tooLong[2] = 0x01; // 65541 bytes announced
    test::WriteCorpusSeed(Target, "malformed-too-long.bin", tooLong);
    std::vector<uint8_t> kind = Stream({notice});
    kind[4] = 9;
    test::WriteCorpusSeed(Target, "malformed-kind.bin", kind);
    std::vector<uint8_t> count = Stream({handled, copy});
    count[9 + 13] = 0x7F; // the copy's byte count differs from its length
    test::WriteCorpusSeed(Target, "malformed-copy-count.bin", count);
}

} // namespace

TEST(PeerFrameCorpusReplayTest, EverySeedReadsTheSameWholeAndInPieces)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& seed : seeds) {
        const size_t frames = vexafuzz::FuzzPeerFrames(seed.Bytes.data(), seed.Bytes.size());
        // "frames-N-...": N whole frames; a malformed stream's frames before the damage.
        if (test::NameStartsWith(seed.Name, "frames-")) {
            EXPECT_EQ(frames, size_t(std::stoi(seed.Name.substr(7)))) << seed.Name;
        }
        if (seed.Name == "malformed-copy-count.bin") {
            EXPECT_EQ(frames, 1u);
        }
    }
}
