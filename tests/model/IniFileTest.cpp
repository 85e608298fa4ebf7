/*
 * Tests TIniFile, an in-memory INI document that keeps every line it read. Text comes in through
 * FromText or LoadFromFile and is queried case-insensitively with the Read and Exists methods. It
 * is changed with Write, DeleteKey and EraseSection, and goes back out through ToText or
 * SaveToFile with CR LF line ends. The tests fix where writes land in the text, which names and
 * values are refused, the Windows-1252 file encoding, how byte-order marks are handled, and that
 * writing after parsing is stable.
 */
#include "model/Exceptions.h"
#include "model/IniFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace vexa;

namespace {

// Covers comments starting with ; and #, a key before any section, padding around key and value, a
// line with no =, a key given twice in different case, an empty value, and a second section whose
// name differs only in case.
const std::string SampleText =
    "; settings written by hand\r\n"
    "stray=before any section\r\n"
    "[Paths]\r\n"
    "  FilePath = /home/user/apps  \r\n"
    "# a note\r\n"
    "not a key line\r\n"
    "\r\n"
    "[Application codes]\r\n"
    "Count=2\r\n"
    "A=first\r\n"
    "a=shadowed by A\r\n"
    "B=\r\n"
    "\r\n"
    "[paths]\r\n"
    "FilePath=second section of the same name\r\n";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned FileMode(const std::string& path)
{
    struct stat st {};
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // Keeps the permission, set-id and sticky bits and drops the file type bits.
    return st.st_mode & 07777;
}

} // namespace

TEST(IniFileTest, ReadsSectionsKeysAndValuesAsWindowsDoes)
{
    const TIniFile ini = TIniFile::FromText(SampleText);
    // Sections whose names differ only in case are listed once, under the first spelling; keys
    // work the same way, so A and a give A.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Paths", "Application codes"}));
    EXPECT_EQ(ini.ReadSection("application CODES"), (std::vector<std::string>{"Count", "A", "B"}));
    // Names match in any case, and padding around the value is trimmed.
    EXPECT_EQ(ini.ReadString("PATHS", "filepath"), "/home/user/apps");
    // Of two keys that differ only in case, the first wins.
    EXPECT_EQ(ini.ReadString("Application codes", "a"), "first");
    EXPECT_TRUE(ini.ValueExists("Application codes", "B"));
    // An empty value counts as existing and is returned instead of the default.
    EXPECT_EQ(ini.ReadString("Application codes", "B", "default"), "");
    EXPECT_EQ(ini.ReadString("Application codes", "C", "default"), "default");
    EXPECT_FALSE(ini.ValueExists("Paths", "not a key line"));
    // A key before the first section cannot be read under an empty section name.
    EXPECT_FALSE(ini.ValueExists("", "stray"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
}

TEST(IniFileTest, KeepsTheLayoutOfWhatItRead)
{
    EXPECT_EQ(TIniFile::FromText(SampleText).ToText(), SampleText);
    // Other line ends are read alike and written as CR LF.
    EXPECT_EQ(TIniFile::FromText("[S]\nK=1\rL=2").ToText(), "[S]\r\nK=1\r\nL=2\r\n");
}

TEST(IniFileTest, WritesInPlaceOrBehindTheLastFilledLine)
{
    TIniFile ini = TIniFile::FromText(SampleText);
    // Rewrites the existing line in the first matching section and drops its padding; the second
    // [paths] section is untouched.
    ini.WriteString("paths", "FILEPATH", "/srv");
    // A new key goes after the last non-blank line of its section, ahead of the blank line.
    ini.WriteInteger("Application codes", "C", 7);
    // A new section is added at the end, after a blank separator line.
    ini.WriteString("New", "Key", "value");
    const std::string expected =
        "; settings written by hand\r\n"
        "stray=before any section\r\n"
        "[Paths]\r\n"
        "FilePath=/srv\r\n"
        "# a note\r\n"
        "not a key line\r\n"
        "\r\n"
        "[Application codes]\r\n"
        "Count=2\r\n"
        "A=first\r\n"
        "a=shadowed by A\r\n"
        "B=\r\n"
        "C=7\r\n"
        "\r\n"
        "[paths]\r\n"
        "FilePath=second section of the same name\r\n"
        "\r\n"
        "[New]\r\n"
        "Key=value\r\n";
    EXPECT_EQ(ini.ToText(), expected);
    // Read back, the first [Paths] section holds the new value.
    EXPECT_EQ(TIniFile::FromText(expected).ReadString("Paths", "FilePath"), "/srv");
}

TEST(IniFileTest, EraseSectionAndDeleteKeyRemoveEveryOccurrence)
{
    TIniFile ini = TIniFile::FromText(SampleText);
    // Deletes both A and a; EraseSection likewise removes both [Paths] and [paths] with all their
    // lines.
    ini.DeleteKey("Application codes", "A");
    EXPECT_EQ(ini.ReadSection("Application codes"), (std::vector<std::string>{"Count", "B"}));
    ini.EraseSection("PATHS");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Application codes"});
    EXPECT_EQ(ini.ToText().find("FilePath"), std::string::npos);
}

TEST(IniFileTest, ReadIntegerTakesOnlyWholeNumbers)
{
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"3", 3},   {"+7", 7},          {"-2", -2},          {"0", 0},   {"2147483647", 2147483647},
        {"", -1},   {"abc", -1},        {"12abc", -1},       {"1 2", -1}, {"2147483648", -1},
        {"+", -1},  {"0x10", -1},
    };
    // Only an optional sign followed by decimal digits in the 32-bit signed range counts, so
    // 2147483648, 0x10, 12abc, a lone + or an inner space give the default -1. The empty case
    // writes nothing, so the key is missing.
    for (const auto& c : cases) {
        TIniFile ini;
        if (*c.text)
            ini.WriteString("S", "N", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "N", -1), c.expected) << '"' << c.text << '"';
    }
    // Padding around a value read from text does not stop the number from being taken.
    EXPECT_EQ(TIniFile::FromText("[S]\nN = 42 \n").ReadInteger("S", "N", -1), 42);
}

TEST(IniFileTest, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"", "K", "v"},      {"A]B", "K", "v"},    {"S\nT", "K", "v"},   {" S", "K", "v"},
        {"S", "", "v"},      {"S", "K=L", "v"},    {"S", "[K", "v"},     {"S", ";K", "v"},
        {"S", "#K", "v"},    {"S", "K ", "v"},     {"S", "K", "v\r\nX=1"}, {"S", "K", " v"},
    };
    // Refused cases: a ], a line break or leading padding in a section name; an =, a leading [, ;
    // or #, or trailing space in a key; a line break or leading space in a value. Each write
    // raises EFileError and leaves the text empty.
    for (const auto& c : cases) {
        TIniFile ini;
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), EFileError)
            << c.section << '|' << c.key << '|' << c.value;
        EXPECT_EQ(ini.ToText(), "");
    }
    TIniFile ini;
    // A NUL inside a value is refused too; the explicit length of 3 keeps the NUL in the string.
    EXPECT_THROW(ini.WriteString("S", "K", std::string("a\0b", 3)), EFileError);
}

TEST(IniFileTest, FilesAreWindows1252AndWrittenWithTheGivenMode)
{
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    // A missing file loads as an empty document.
    EXPECT_TRUE(TIniFile::LoadFromFile(path).ReadSections().empty());

    TIniFile ini;
    ini.WriteString("Zähler", "Name", "Größe €5");
    // Saved with mode 0600, which the file must then have.
    ini.SaveToFile(path, 0600);
    // Each non-ASCII character is saved as a single Windows-1252 byte, and loading converts it
    // back; the section name matches case-insensitively beyond ASCII too.
    EXPECT_EQ(ReadBytes(path), "[Z\xE4hler]\r\nName=Gr\xF6\xDF" "e \x80" "5\r\n");
    EXPECT_EQ(FileMode(path), 0600u);
    EXPECT_EQ(TIniFile::LoadFromFile(path).ReadString("zähler", "name"), "Größe €5");

    // A byte-order mark in front is passed over.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "\xEF\xBB\xBF[S]\r\nK=v\r\n";
    EXPECT_EQ(TIniFile::LoadFromFile(path).ReadString("S", "K"), "v");
    // An empty file also loads as an empty document.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    EXPECT_TRUE(TIniFile::LoadFromFile(path).ReadSections().empty());
}

TEST(IniFileTest, EveryByteOrderMarkInFrontIsPassedOver)
{
    // An editor that adds a mark to a file that has one: however many there
    // are, the first line is read as if there were none, and the file is
    // written back without them, so it reads the same again.
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    const std::string mark = "\xEF\xBB\xBF";
    // One to three marks in a row are all skipped on load, and none is written back on save.
    for (int marks = 1; marks <= 3; ++marks) {
        std::string text;
        for (int i = 0; i < marks; ++i)
            text += mark;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text + "[S]\r\nK=v\r\n";
        const TIniFile ini = TIniFile::LoadFromFile(path);
        EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"S"}) << marks;
        EXPECT_EQ(ini.ReadString("S", "K"), "v") << marks;
        ini.SaveToFile(path);
        EXPECT_EQ(ReadBytes(path), "[S]\r\nK=v\r\n") << marks;
    }
    // The text of such a file as it is read (each mark's three characters in
    // Windows-1252) parses alike.
    EXPECT_EQ(TIniFile::FromText("\u00EF\u00BB\u00BF\u00EF\u00BB\u00BF[S]\nK=v").ReadString("S", "K"), "v");

    // A mark elsewhere is text of its line, kept as it was.
    const std::string inside = "[S]\r\n" + mark + "[T]\r\nK=v\r\n";
    // Here the mark starts a later line, so [T] is not a section header and K belongs to S; the
    // line is saved unchanged.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << inside;
    const TIniFile ini = TIniFile::LoadFromFile(path);
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"S"});
    EXPECT_EQ(ini.ReadString("S", "K"), "v");
    ini.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), inside);
}

TEST(IniFileTest, AnyTextParsesAndWritesBackStably)
{
    // Pseudo-random texts built from the characters that matter to the parser.
    const std::string alphabet = "[]=;# \t\r\nAbz0\xC3\xA4";
    // A fixed seed makes the 2000 texts the same on every run. Each step of the linear
    // congruential generator picks a character from bits 16 and up, and the length is taken from
    // the seed before any character is drawn.
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const size_t length = seed % 64;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        // Advances the seed so the next text's length comes from a new value.
        seed = seed * 1103515245u + 12345u;
        const std::string written = TIniFile::FromText(text).ToText();
        // Only the second pass must reproduce its input; the first pass may change line ends and
        // other text.
        EXPECT_EQ(TIniFile::FromText(written).ToText(), written) << text;
    }
}
