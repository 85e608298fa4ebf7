// Replays the seed corpus of the handheld-database fuzz target: small databases
// of our writer (with and without records and info blocks) and damaged ones.

#include "HandheldDbFuzzInput.h"

#include "FuzzCorpus.h"

#include "platform/handheld/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

using namespace vexa;

constexpr const char* Target = "HandheldDbFuzz";

void WriteSeeds()
{
    TPdbDatabase db;
    db.Name = "VEXAapp50";
    db.Attributes = dbCopyPrevention;
    db.Version = 2;
    db.Type = FourCharCode("DATA");
    db.Creator = FourCharCode("VEXA");
    db.AppInfo = {1, 2, 3, 4};
    db.SortInfo = {5, 6};
    TPdbRecord header;
    header.UniqueId = 1;
    header.Data = {0xFF, 0xFF, 0x01, 0x34};
    TPdbRecord empty;
    empty.UniqueId = 2;
    empty.Attributes = 0x45;
    TPdbRecord message;
    message.UniqueId = 0xABCDEF;
    message.Data = {0x00, 0x79, 0x00, 0x02, 0x01, 0x00};
    db.Records = {header, empty, message};
    test::WriteCorpusSeed(Target, "good-three-records.pdb", WritePdb(db));
    TPdbDatabase bare;
    bare.Name = "VEXAomKT 0";
    test::WriteCorpusSeed(Target, "good-no-records.pdb", WritePdb(bare));

    const std::vector<uint8_t> bytes = WritePdb(db);
    test::WriteCorpusSeed(Target, "damaged-short.pdb", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60));
    std::vector<uint8_t> name = bytes;
    std::fill(name.begin(), name.begin() + PdbNameSize, 'A');
    test::WriteCorpusSeed(Target, "damaged-name-without-end.pdb", name);
    // The first four bytes of each entry are the record's big-endian offset, so the byte three
    // past the third entry's start is that offset's lowest byte; changing it makes the offsets go
    // backwards.
    std::vector<uint8_t> order = bytes;
    // The third record's offset before the second's.
    order[PdbHeaderSize + 2 * PdbRecordEntrySize + 3] = 0x50;
    test::WriteCorpusSeed(Target, "damaged-record-order.pdb", order);
    std::vector<uint8_t> count = bytes;
    // Byte 77 is the low byte of the big-endian record count. With 255 entries of
    // PdbRecordEntrySize announced and only three written, the entry table reaches far past the
    // file's end.
    count[77] = 0xFF; // 255 records announced
    test::WriteCorpusSeed(Target, "damaged-record-count.pdb", count);
}

} // namespace

TEST(PdbCorpusReplayTest, GoodSeedsRoundTripAndDamagedOnesAreRefused)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    // The six seeds written by WriteSeeds must at least be among those replayed.
    ASSERT_GE(seeds.size(), 6u);
    // The fuzz entry must return true for exactly the seeds whose names start with "good-", so
    // good seeds are accepted and damaged seeds are refused.
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzHandheldDatabase(seed.Bytes.data(), seed.Bytes.size()),
                  test::NameStartsWith(seed.Name, "good-"))
            << seed.Name;
}
