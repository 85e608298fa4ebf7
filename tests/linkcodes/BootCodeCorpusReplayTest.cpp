// Replays the seed corpus of the boot-code fuzz target: boot code written as
// hexadecimal text for each family that needs it (and one that needs none)
// reads and round-trips; files of the wrong size or with other characters are
// refused naming the file.

#include "BootCodeFuzzInput.h"

#include "FuzzCorpus.h"

#include "link/BootDownload.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using namespace vexa;

// Writes seed files for the boot-code fuzz target, then replays every seed returned and expects
// the fuzz entry point to accept exactly the seeds whose names start with "good-". Each seed is a
// type byte, a two-byte bootstrap-text length stored low byte first, the bootstrap text, and then
// the loader text, which runs to the end of the seed. WriteSeeds is handed to SeedsToReplay, and
// the hex text comes from the same BootCodeHexText helper the fuzz side uses.
constexpr const char* Target = "BootCodeFuzz";

// Byte i is i*7+3 truncated to 8 bits, giving 3, 10, 17 and so on, so a shifted or dropped byte
// changes the text. Index 36 gives 255, and index 37 wraps to 6.
std::vector<uint8_t> Counting(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

std::vector<uint8_t> Seed(uint8_t type, const std::string& bootstrap, const std::string& loader)
{
    // Low byte first: a bootstrap text of 0x1234 characters gives the bytes 0x34, 0x12. The loader
    // has no length field of its own.
    std::vector<uint8_t> seed = {type, static_cast<uint8_t>(bootstrap.size()),
                                 static_cast<uint8_t>(bootstrap.size() >> 8)};
    seed.insert(seed.end(), bootstrap.begin(), bootstrap.end());
    seed.insert(seed.end(), loader.begin(), loader.end());
    return seed;
}

void WriteSeeds()
{
    const std::string bootstrap = vexafuzz::BootCodeHexText(Counting(BootstrapCodeSize));
    const std::string loader = vexafuzz::BootCodeHexText(Counting(LoaderCodeSize));
    test::WriteCorpusSeed(Target, "good-hvq.bin", Seed(mtHVQ, bootstrap, loader));
    // An empty loader still counts as good for this family.
    test::WriteCorpusSeed(Target, "good-hvb-bootstrap-only.bin", Seed(mtHVB, bootstrap, ""));
    std::string lower = loader;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    test::WriteCorpusSeed(Target, "good-gjf2-lower-case.bin", Seed(mtGJF2, bootstrap, lower));
    // With both texts empty, the seed is only the three header bytes.
    test::WriteCorpusSeed(Target, "good-gja-needs-none.bin", Seed(mtGJA, "", ""));
    test::WriteCorpusSeed(Target, "damaged-short-loader.bin", Seed(mtWYK8, bootstrap, loader.substr(0, 100)));
    std::string letters = bootstrap;
    // 'G' is not a hexadecimal digit, although the length is unchanged.
    letters[5] = 'G';
    test::WriteCorpusSeed(Target, "damaged-not-hex.bin", Seed(mtHVQ, letters, loader));
    // The prefix adds two characters, and 'x' is not a hexadecimal digit.
    test::WriteCorpusSeed(Target, "damaged-prefixed.bin", Seed(mtHVB, "0x" + bootstrap, ""));
}

} // namespace

TEST(BootCodeCorpusReplayTest, WrittenCodeReadsBackAndDamagedFilesAreRefused)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    // At least the seven seeds written here must come back. Extra files in the corpus are replayed
    // too.
    ASSERT_GE(seeds.size(), 7u);
    // The name is streamed into the failure message, so a mismatch names its file.
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzBootCode(seed.Bytes.data(), seed.Bytes.size()),
                  test::NameStartsWith(seed.Name, "good-"))
            << seed.Name;
}
