// Replays the seed corpus of the "AppCodes.ini" fuzz target: files saved by
// the program (none, one, many codes beyond the single letters, codes beside
// other sections, behind two byte-order marks) read whole and round-trip;
// damaged entries (among them one without a value, one that lost its "=" and
// one behind two byte-order marks) are passed over, alone or beside good ones, a count that disagrees with the entries (larger, smaller, no
// number, missing) costs no code, and the file is kept before codes are saved.

#include "AppCodesFileFuzzInput.h"

#include "FuzzCorpus.h"
#include "TempDir.h"

#include "model/AppCodeCipher.h"
#include "model/AppCodeList.h"
#include "model/AppCodeStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace vexa;

constexpr const char* Target = "AppCodesFileFuzz";

std::vector<uint8_t> SavedFile(const TAppCodeList& list, const std::string& before = {})
{
    TempDir dir;
    if (!before.empty())
        std::ofstream(AppCodesFileName(dir.Path()), std::ios::binary) << before;
    SaveAppCodes(list, dir.Path());
    std::ifstream in(AppCodesFileName(dir.Path()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

void WriteSeeds()
{
    TAppCodeList none;
    test::WriteCorpusSeed(Target, "good-none.ini", SavedFile(none));
    TAppCodeList one;
    one.Add("KRAN-2024");
    test::WriteCorpusSeed(Target, "good-one.ini", SavedFile(one));
    TAppCodeList many;
    for (int i = 0; i < 30; ++i)
        many.Add("Code " + std::to_string(i) + (i % 2 ? " \u00e4" : ""));
    test::WriteCorpusSeed(Target, "good-thirty.ini", SavedFile(many));
    test::WriteCorpusSeed(Target, "good-other-sections.ini",
                          SavedFile(one, "[Other]\r\nKey=Value\r\n\r\n[Application codes]\r\nCount=1\r\nA=x\r\n"));
    // An editor added a byte-order mark to a file that had one.
    const std::vector<uint8_t> twoMarks = Text("\xEF\xBB\xBF\xEF\xBB\xBF");
    std::vector<uint8_t> marked = twoMarks;
    const std::vector<uint8_t> oneSaved = SavedFile(one);
    marked.insert(marked.end(), oneSaved.begin(), oneSaved.end());
    test::WriteCorpusSeed(Target, "good-double-mark.ini", marked);
    const std::string key = EncryptText("SECRET");
    const std::string four = "A=" + key + "\r\nB=" + EncryptText("Zweiter") + "\r\nC=" + EncryptText("Dritter")
                             + "\r\nD=" + EncryptText("Vierter") + "\r\n";
    test::WriteCorpusSeed(Target, "damaged-count-larger.ini", Text("[Application codes]\nCount=5\nA=" + key + "\nB=\n"));
    test::WriteCorpusSeed(Target, "damaged-count-smaller.ini", Text("[Application codes]\r\nCount=2\r\n" + four));
    test::WriteCorpusSeed(Target, "damaged-count-not-a-number.ini", Text("[Application codes]\r\nCount=x\r\n" + four));
    test::WriteCorpusSeed(Target, "damaged-count-missing.ini", Text("[Application codes]\r\n" + four));
    test::WriteCorpusSeed(Target, "damaged-not-base64.ini", Text("[Application codes]\nCount=1\nA=%%%%\n"));
    test::WriteCorpusSeed(Target, "damaged-half-block.ini",
                          Text("[Application codes]\nCount=1\nA=" + key.substr(0, 8) + "\n"));
    test::WriteCorpusSeed(Target, "damaged-other-pass.ini",
                          Text("[Application codes]\nCount=1\nA=" + EncryptText("SECRET", "another pass") + "\n"));
    test::WriteCorpusSeed(Target, "damaged-empty-entry.ini",
                          Text("[Application codes]\r\nCount=2\r\nA=" + key + "\r\nB=\r\n"));
    test::WriteCorpusSeed(Target, "damaged-lost-equals.ini",
                          Text("[Application codes]\r\nCount=2\r\nA=" + key + "\r\nB" + EncryptText("Zweiter")
                               + "\r\n"));
    test::WriteCorpusSeed(Target, "damaged-double-mark.ini", Text("\xEF\xBB\xBF\xEF\xBB\xBF[Application codes]\rD="));
    test::WriteCorpusSeed(Target, "damaged-beside-good.ini",
                          Text("[Application codes]\r\nCount=4\r\nA=!!!notbase64***\r\nB=" + key
                               + "\r\nC=QUJD" + std::string(1, '\0') + "REVGR0g=\r\nD=" + EncryptText("Zweiter")
                               + "\r\n"));
}

} // namespace

TEST(AppCodesFileCorpusReplayTest, SavedFilesReadWholeAndDamagedEntriesArePassedOver)
{
    const auto seeds = test::SeedsToReplay(Target, WriteSeeds);
    ASSERT_GE(seeds.size(), 18u);
    for (const auto& seed : seeds)
        EXPECT_EQ(vexafuzz::FuzzAppCodesFile(seed.Bytes.data(), seed.Bytes.size()),
                  test::NameStartsWith(seed.Name, "good-"))
            << seed.Name;
}
