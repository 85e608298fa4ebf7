/*
 * Tests TVersionInfo. Read from the running test binary, it matches ProgramVersion and
 * ProgramBuild. Built from given Data, it derives the version text and build from the four fixed
 * file-version parts and gives texts by key. Built without data, every text is "--not available--"
 * and every number is -1.
 */
#include "desktop/VersionInfo.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace vexa;

namespace {

// Builds an info from a fixed path, four 16-bit parts and two strings; the company name holds '='
// so the split at the first '=' can be checked.
TVersionInfo WithFileVersion(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    TVersionInfo::Data data;
    const uint16_t parts[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        data.fileVersion[i] = parts[i];
    data.strings = {{"CompanyName", "Maker=Co"}, {"ProductName", "VEXA"}};
    return TVersionInfo("/opt/vexa/vexadev", data);
}

} // namespace

TEST(VersionInfo, RunningProgramReadsBackAsTheBuildsVersion)
{
    const TVersionInfo info;
    ASSERT_TRUE(info.HasVersionData());
    EXPECT_EQ(info.ProgramVersionFromFile(), ProgramVersion);
    EXPECT_EQ(info.ProgramBuildFromFile(), ProgramBuild);
    EXPECT_EQ(std::filesystem::path(info.ExecutableFileName()).filename(), "vexa_desktop_tests");
    EXPECT_EQ(info.OriginalFilename(), "vexa_desktop_tests");
    // FileVersionHigh packs parts 1 and 2 as its high and low 16 bits, and FileVersionLow packs
    // parts 3 and 4; part 4 here is ProgramBuild.
    EXPECT_EQ(info.FileVersion(), std::to_string(info.FileVersionHigh() >> 16) + "."
                                      + std::to_string(info.FileVersionHigh() & 0xFFFF) + "."
                                      + std::to_string(info.FileVersionLow() >> 16) + "."
                                      + std::to_string(ProgramBuild));
    EXPECT_EQ(info.ProductVersionHigh(), info.FileVersionHigh());
    EXPECT_EQ(info.ProductVersionLow(), info.FileVersionLow());
}

TEST(VersionInfo, ProgramVersionFromFixedFileVersion)
{
    struct Row {
        uint16_t parts[4];
        std::string version;
        int build;
    };
    // The version is part 1, a point, then part 2 * 10 + part 3 kept to 8 bits, in two digits, and
    // the build is part 4. For example 3,30,0 gives 300, and 300 - 256 = 44, so the text is
    // "3.44".
    const Row rows[] = {
        {{4, 0, 0, 1082}, "4.00", 1082},
        {{4, 0, 7, 12}, "4.07", 12},
        {{4, 1, 5, 0}, "4.15", 0},
        {{3, 30, 0, 65535}, "3.44", 65535},  // 300 kept to 8 bits
    };
    for (const Row& row : rows) {
        const TVersionInfo info = WithFileVersion(row.parts[0], row.parts[1], row.parts[2], row.parts[3]);
        EXPECT_EQ(info.ProgramVersionFromFile().GetText(), row.version);
        EXPECT_EQ(info.ProgramBuildFromFile(), row.build);
    }
}

TEST(VersionInfo, TextsByKeyAndWithoutData)
{
    const TVersionInfo info = WithFileVersion(1, 2, 3, 4);
    EXPECT_EQ(info.ExecutableFileName(), "/opt/vexa/vexadev");
    EXPECT_EQ(info.CompanyName(), "Maker=Co");  // the text after the first "="
    EXPECT_EQ(info.ProductName(), "VEXA");
    EXPECT_EQ(info.Comments(), "");
    // Parts 1,2 give 0x00010002 and parts 3,4 give 0x00030004.
    EXPECT_EQ(info.FileVersionHigh(), 0x00010002);
    EXPECT_EQ(info.FileVersionLow(), 0x00030004);
    // Keys lists each string as "key=value", in the order given.
    EXPECT_EQ(info.Keys(), (std::vector<std::string>{"CompanyName=Maker=Co", "ProductName=VEXA"}));

    const TVersionInfo none("/opt/vexa/vexadev", std::nullopt);
    // Indexes 0 through 10 all give the placeholder text.
    for (int index = 0; index <= 10; ++index)
        EXPECT_EQ(none.GetText(index), "--not available--") << index;
    EXPECT_EQ(none.FileVersionHigh(), -1);
    EXPECT_EQ(none.FileVersionLow(), -1);
    EXPECT_EQ(none.ProductVersionHigh(), -1);
    EXPECT_EQ(none.ProductVersionLow(), -1);
    EXPECT_TRUE(none.Keys().empty());
}
