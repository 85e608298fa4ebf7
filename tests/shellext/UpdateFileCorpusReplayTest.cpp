// Replays the seed corpus of the update-file fuzz target: the files the update
// takes read through, the damaged ones are refused.

#include "UpdateFileFuzzInput.h"

#include "FuzzCorpus.h"
#include "UpdateFileBuilder.h"

#include <gtest/gtest.h>

namespace {

using updatetest::Record;
using updatetest::UpdateFile;

// Names the fuzz target, and so the corpus folder. WriteCorpusSeed and SeedsToReplay both use it,
// so the seeds written here are the ones replayed below.
constexpr const char* Target = "UpdateFileFuzz";

// Writes two valid files and six damaged ones. Every damaged seed except the odd-length one is a
// copy of the valid hvq file with a single change, so its refusal can come only from that change.
void WriteSeeds()
{
    auto seed = [](const std::string& name, const UpdateFile& file) {
        vexa::test::WriteCorpusSeed(Target, name, file.Bytes());
    };
    UpdateFile hvq;
    hvq.Image(48);
    seed("valid-hvq.ido", hvq);
    UpdateFile gjf2;
    gjf2.OsId = 58016;
    gjf2.ProtocolMajor = 1;
    gjf2.ProtocolMinor = 7;
    gjf2.Image(40, 8);
    seed("valid-gjf2.ido", gjf2);

    UpdateFile odd;
    odd.Records = {Record(0, 0, {1, 2, 3}), updatetest::EndRecord()};
    seed("damaged-odd-length.ido", odd);
    UpdateFile checksum = hvq;
    // Flips bit 0 of the first record's last byte; every other byte stays as in hvq.
    checksum.Records[0].back() ^= 0x01;
    seed("damaged-checksum.ido", checksum);
    UpdateFile noEnd = hvq;
    noEnd.Records.pop_back();
    seed("damaged-no-end-record.ido", noEnd);
    UpdateFile trailing = hvq;
    trailing.Trailing = {0};
    seed("damaged-trailing-byte.ido", trailing);
    UpdateFile old = hvq;
    old.Format = 1;
    seed("damaged-format-1.ido", old);
    // The header is cut from the finished bytes rather than built, so the 100 kept bytes are
    // exactly hvq's first 100.
    std::vector<uint8_t> shortHeader = hvq.Bytes();
    shortHeader.resize(100);
    vexa::test::WriteCorpusSeed(Target, "damaged-short-header.ido", shortHeader);
}

} // namespace

TEST(UpdateFileCorpusReplayTest, ValidSeedsPassAndDamagedOnesAreRefused)
{
    const auto seeds = vexa::test::SeedsToReplay(Target, WriteSeeds);
    // Eight seeds are written by WriteSeeds (two valid, six damaged). Fewer means the corpus was
    // not found or not fully replayed.
    ASSERT_GE(seeds.size(), 8u);
    // The expected result comes from the seed's name: FuzzUpdateFile must accept a seed exactly
    // when its name starts with "valid-". The streamed name tells which seed failed.
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzUpdateFile(seed.Bytes.data(), seed.Bytes.size()),
                  vexa::test::NameStartsWith(seed.Name, "valid-"))
            << seed.Name;
}
