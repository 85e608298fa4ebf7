/*
 * Tests the application code store. EncryptText and DecryptText turn one code into a Base64 entry
 * and back, AppCodeKey names the entry at each index, and SaveAppCodes and LoadAppCodes write and
 * read a TAppCodeList as the "[Application codes]" section of AppCodes.ini in a given folder.
 * DecipherByTheFormat rebuilds the cipher from nettle alone, so the stored format is checked apart
 * from the code under test. For damaged files LoadAppCodes returns a notice instead of throwing.
 * The tests check that the notice names the file, that only damaged entries are lost, that the
 * file is kept as ".bad" at the next save, and that saves leave the file owner-only.
 */
#include "model/AppCodeCipher.h"
#include "model/AppCodeStore.h"
#include "model/Exceptions.h"
#include "model/IniFile.h"
#include "FileWithMode.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <nettle/base64.h>
#include <nettle/blowfish.h>
#include <nettle/sha2.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace vexa;

namespace {

// Codes are added in the given order, so Items() of a loaded list can be compared with the same
// vector.
TAppCodeList ListOf(const std::vector<std::string>& codes)
{
    TAppCodeList list;
    for (const std::string& code : codes)
        list.Add(code);
    return list;
}

// Distinct codes "code-0", "code-1" and so on, enough of them to run past the 26 single-letter
// keys.
std::vector<std::string> NumberedCodes(size_t count)
{
    std::vector<std::string> codes;
    for (size_t i = 0; i < count; ++i)
        codes.push_back("code-" + std::to_string(i));
    return codes;
}

// Reads the saved file back through TIniFile, which the tests use to check sections, keys and
// counts.
TIniFile ReadIni(const TempDir& dir)
{
    return TIniFile::LoadFromFile(dir.File("AppCodes.ini"));
}

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode with trunc writes the text byte for byte and replaces any earlier content, so
    // "\r\n" line ends and leading marks reach the file exactly as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A binary read returns the exact bytes, so a file or its ".bad" copy can be compared with the
    // text written before.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned FileMode(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits (07777) are kept and the file-type bits are dropped, so the result
    // compares directly with 0600.
    return st.st_mode & 07777;
}

// Deciphers an entry straight through nettle, following the documented format
// (key = SHA-256 of the pass text, Blowfish ECB, NUL padding, Base64).
std::string DecipherByTheFormat(const std::string& base64, const std::string& passText)
{
    // The key is the whole 32-byte SHA-256 digest of the pass text, handed to Blowfish as it is.
    std::array<uint8_t, SHA256_DIGEST_SIZE> key{};
    sha256_ctx digest{};
    sha256_init(&digest);
    sha256_update(&digest, passText.size(), reinterpret_cast<const uint8_t*>(passText.data()));
    sha256_digest(&digest, key.size(), key.data());
    blowfish_ctx cipher{};
    EXPECT_EQ(blowfish_set_key(&cipher, key.size(), key.data()), 1);

    // BASE64_DECODE_LENGTH gives an upper bound. length starts as the buffer size, the decoder
    // sets it to the bytes it produced, and resize trims the rest.
    std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(base64.size()));
    size_t length = bytes.size();
    base64_decode_ctx decoder{};
    base64_decode_init(&decoder);
    EXPECT_EQ(base64_decode_update(&decoder, &length, bytes.data(), base64.size(), base64.data()), 1);
    EXPECT_EQ(base64_decode_final(&decoder), 1);
    bytes.resize(length);
    // The decoded entry must be whole 8-byte Blowfish blocks, because the loop below deciphers
    // whole blocks only.
    EXPECT_EQ(bytes.size() % BLOWFISH_BLOCK_SIZE, 0u);
    // ECB: every block deciphers on its own.
    std::string plain;
    for (size_t block = 0; block < bytes.size(); block += BLOWFISH_BLOCK_SIZE) {
        uint8_t out[BLOWFISH_BLOCK_SIZE];
        blowfish_decrypt(&cipher, BLOWFISH_BLOCK_SIZE, out, bytes.data() + block);
        plain.append(reinterpret_cast<const char*>(out), BLOWFISH_BLOCK_SIZE);
    }
    // The NUL padding is returned as it stands, so callers compare against the code padded to
    // whole blocks.
    return plain;
}

} // namespace

TEST(AppCodeCipherTest, RoundTripsAndFollowsTheDocumentedFormat)
{
    const std::string passText = "pass text of a test";
    const std::vector<std::string> codes = {"a", "1234567", "12345678", "123456789", "ABCDEFGHIJKLMNO",
                                            "Zähler€ß", "with blanks  "};
    for (const std::string& code : codes) {
        const std::string stored = EncryptText(code, passText);
        EXPECT_EQ(DecryptText(stored, passText), code);

        // code.size() counts bytes. "1234567" and "12345678" take one 8-byte block, "123456789"
        // takes two, and so does "Zähler€ß" with its 12 UTF-8 bytes. Two blocks are 16 bytes, and
        // BASE64_ENCODE_RAW_LENGTH(16) is 24 characters.
        const size_t blocks = (code.size() + 7) / 8;
        EXPECT_EQ(stored.size(), BASE64_ENCODE_RAW_LENGTH(blocks * 8)) << code;
        std::string padded = code;
        padded.resize(blocks * 8, '\0');
        // Deciphering by the format must give the code followed by NULs up to the end of the
        // block, for example "a" and seven NULs.
        EXPECT_EQ(DecipherByTheFormat(stored, passText), padded) << code;
        // Enciphered, not merely encoded.
        std::string encodedPlain(BASE64_ENCODE_RAW_LENGTH(padded.size()), '\0');
        base64_encode_raw(encodedPlain.data(), padded.size(), reinterpret_cast<const uint8_t*>(padded.data()));
        EXPECT_NE(stored, encodedPlain) << code;
    }
    // Empty text maps to an empty entry in both directions, with no block of padding.
    EXPECT_EQ(EncryptText("", passText), "");
    EXPECT_EQ(DecryptText("", passText), "");
    // The one-argument forms use DefaultAppCodePassText. substr(0, 4) cuts the NUL padding off the
    // deciphered block.
    EXPECT_EQ(DecryptText(EncryptText("code"), DefaultAppCodePassText), "code");
    EXPECT_EQ(DecipherByTheFormat(EncryptText("code"), std::string(DefaultAppCodePassText)).substr(0, 4), "code");
}

TEST(AppCodeCipherTest, TheKeyDependsOnThePassText)
{
    const std::string code = "A long code text";
    const std::string stored = EncryptText(code, "first pass text");
    EXPECT_NE(stored, EncryptText(code, "second pass text"));
    // The code is 16 bytes, two blocks, and deciphering it with the wrong pass text is expected to
    // raise EAppCodeError.
    EXPECT_THROW(DecryptText(stored, "second pass text"), EAppCodeError);
}

TEST(AppCodeCipherTest, DamagedEntriesRaise)
{
    const std::string whole = EncryptText("12345678");
    // The damaged entries are characters outside Base64, an entry cut four characters short, an
    // entry that is not whole cipher blocks, and a good entry with a stray character after it.
    const std::vector<std::string> damaged = {"not base64!", whole.substr(0, whole.size() - 4), "QUJDREU=",
                                              EncryptText("1234") + "x"};
    for (const std::string& entry : damaged)
        EXPECT_THROW(DecryptText(entry), EAppCodeError) << entry;
    // Encrypting text that holds a NUL byte raises EAppCodeError. The length 3 keeps the NUL,
    // which a C string would end at.
    EXPECT_THROW(EncryptText(std::string("a\0b", 3)), EAppCodeError);
}

TEST(AppCodeStoreTest, KeysAreTheLettersThenLetterPairs)
{
    const struct {
        size_t index;
        const char* key;
    } cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"},
                 {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    // Keys count like spreadsheet columns: 26 single letters, then the 676 pairs from index 26
    // (AA) to 701 (ZZ), then triples from 702.
    for (const auto& c : cases)
        EXPECT_EQ(AppCodeKey(c.index), c.key) << c.index;
    for (size_t i = 0; i < 26; ++i)
        EXPECT_EQ(AppCodeKey(i), std::string(1, static_cast<char>(65 + i)));

    // Twenty thousand indices reach four-letter keys, which start at 18278 (26 + 676 + 17576).
    // Every key must hold capital letters only and be new.
    std::set<std::string> seen;
    for (size_t i = 0; i < 20000; ++i) {
        const std::string key = AppCodeKey(i);
        EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << key;
        EXPECT_TRUE(seen.insert(key).second) << key;
    }
}

TEST(AppCodeStoreTest, SavingThreeCodesErasesEveryOlderKey)
{
    TempDir dir;
    // The old file holds four codes under A to D beside another section. Saving three must drop D
    // and leave [Other] as it was.
    WriteText(dir.File("AppCodes.ini"), "[Other]\r\nKeep=me\r\n\r\n[Application codes]\r\nCount=4\r\n"
                                        "A=x\r\nB=x\r\nC=x\r\nD=stale\r\n");
    SaveAppCodes(ListOf({"red", "green", "blue"}), dir.Path());

    const TIniFile ini = ReadIni(dir);
    // ReadSection lists keys in file order: Count comes first, then the letter keys.
    EXPECT_EQ(ini.ReadSection("Application codes"), (std::vector<std::string>{"Count", "A", "B", "C"}));
    EXPECT_EQ(ini.ReadInteger("Application codes", "Count", -1), 3);
    EXPECT_FALSE(ini.ValueExists("Application codes", "D"));
    EXPECT_EQ(ini.ReadString("Other", "Keep"), "me");
    EXPECT_EQ(DecryptText(ini.ReadString("Application codes", "B")), "green");

    TAppCodeList loaded;
    LoadAppCodes(loaded, dir.Path());
    EXPECT_EQ(loaded.Items(), (std::vector<std::string>{"red", "green", "blue"}));
}

TEST(AppCodeStoreTest, StoredValuesAreNotThePlainCodes)
{
    TempDir dir;
    SaveAppCodes(ListOf({"SECRET1", "secret-two"}), dir.Path());
    std::ifstream in(dir.File("AppCodes.ini"), std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(content.find("SECRET1"), std::string::npos);
    EXPECT_EQ(content.find("secret-two"), std::string::npos);
    // The save writes CRLF line ends and puts Count directly after the section header.
    EXPECT_NE(content.find("[Application codes]\r\nCount=2\r\nA="), std::string::npos);
}

TEST(AppCodeStoreTest, MoreThanTwentySixCodesKeepDistinctKeys)
{
    TempDir dir;
    const std::vector<std::string> codes = NumberedCodes(60);
    SaveAppCodes(ListOf(codes), dir.Path());

    const TIniFile ini = ReadIni(dir);
    const std::vector<std::string> keys = ini.ReadSection("Application codes");
    // There are 60 codes plus the Count key. keys[0] is Count, so keys[27] is index 26, "AA", and
    // keys[60] is index 59, "BH" (52 is BA, plus 7).
    ASSERT_EQ(keys.size(), 61u);
    EXPECT_EQ(keys[27], "AA");
    EXPECT_EQ(keys[60], "BH");
    EXPECT_EQ(ini.ReadInteger("Application codes", "Count", -1), 60);

    TAppCodeList loaded;
    LoadAppCodes(loaded, dir.Path());
    EXPECT_EQ(loaded.Items(), codes);
}

TEST(AppCodeStoreTest, ReadsFilesWithSingleCharacterKeys)
{
    // The older layout names the code at index i by chr(65 + i): "[" for the 27th.
    TempDir dir;
    // The keys past Z are the characters that follow it in ASCII, chr(65 + i), so codes 26 to 29
    // sit under non-letter keys that the load must still accept.
    const std::vector<std::string> codes = NumberedCodes(30);
    std::string text = "[Application codes]\r\nCount=30\r\n";
    for (size_t i = 0; i < codes.size(); ++i)
        text += std::string(1, static_cast<char>(65 + i)) + "=" + EncryptText(codes[i]) + "\r\n";
    WriteText(dir.File("AppCodes.ini"), text);

    TAppCodeList loaded;
    LoadAppCodes(loaded, dir.Path());
    EXPECT_EQ(loaded.Items(), codes);
}

TEST(AppCodeStoreTest, LoadSkipsCodesItHoldsAlready)
{
    TempDir dir;
    // The keys are A, C, E, F and G, so the letters have gaps, and "ALPHA" repeats "Alpha" in
    // other letter case.
    const std::string text = "[Application codes]\r\nCount=5\r\nA=" + EncryptText("Alpha") + "\r\nC="
                             + EncryptText("ALPHA") + "\r\nE=" + EncryptText("Echo") + "\r\nF=" + EncryptText("Foxtrot")
                             + "\r\nG=" + EncryptText("Golf") + "\r\n";
    // Mode 0600 keeps the notice about a file others can read out of the result, so a notice
    // concerns only the content.
    ASSERT_TRUE(test::WriteFileWithMode(dir.File("AppCodes.ini"), text, 0600));
    TAppCodeList list = ListOf({"echo"});
    // Five entries, as the count says, though not under the keys A to E: each is read.
    EXPECT_EQ(LoadAppCodes(list, dir.Path()), "");
    // "echo", already held, passes over "Echo", and "Alpha" passes over "ALPHA". Repeats are found
    // without regard to letter case, and the code held first stays.
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"echo", "Alpha", "Foxtrot", "Golf"}));

    TempDir empty;
    TAppCodeList none;
    // A folder that does not exist gives no codes and no notice.
    EXPECT_EQ(LoadAppCodes(none, empty.File("not yet made")), "");
    EXPECT_TRUE(none.Empty());
    // A section without entries needs no count.
    WriteText(dir.File("AppCodes.ini"), "[Application codes]\r\n");
    EXPECT_EQ(LoadAppCodes(none, dir.Path()), "");
    EXPECT_TRUE(none.Empty());
}

namespace {

// The notice of a file whose count (the text of its "Count" line, none when
// it has none) disagrees with its entries.
std::string CountNotice(const std::string& path, const std::string& entries, const std::string& count)
{
    // The notice says what the file holds, what its count says or that it has none, and that the
    // file is kept as ".bad" at the next save.
    return "The application code file \"" + path + "\" holds " + entries + ", but " + count
           + "; every entry is read. The file is left as it is; when codes are saved, it is first kept as \"" + path
           + ".bad\".";
}

// After a load that passed over part of the file (whose content was text):
// the file is as it was and no copy is made; saving the loaded codes and one
// more keeps the file beside it as ".bad" (only its owner may read it), and
// the saved file reads whole with those codes.
void ExpectTheFileIsKeptUntilCodesAreSaved(const TempDir& dir, const std::string& text, TAppCodeList loaded)
{
    const std::string path = dir.File("AppCodes.ini");
    EXPECT_EQ(ReadText(path), text);
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));

    // Adding a code makes the list differ from the file, so the save writes new content. The
    // damaged original is expected in ".bad" with mode 0600.
    loaded.Add("one more");
    SaveAppCodes(loaded, dir.Path());
    EXPECT_EQ(ReadText(path + ".bad"), text);
    EXPECT_EQ(FileMode(path + ".bad"), 0600u);
    TAppCodeList saved;
    EXPECT_EQ(LoadAppCodes(saved, dir.Path()), "");
    EXPECT_EQ(saved.Items(), loaded.Items());
}

} // namespace

// The count of codes only tells how many entries there should be: one that is
// smaller, larger, no number or missing costs no code, now or at the next
// save, and the file that had it is named once and kept before codes are
// saved.
TEST(AppCodeStoreTest, ACountThatDisagreesWithTheEntriesCostsNoCode)
{
    // Four good codes stand under keys A to D, and only the Count line changes from case to case.
    const std::vector<std::string> codes = {"Kran Nord", "Bagger-7", "Hafen", "Zähler"};
    std::string entries;
    for (size_t i = 0; i < codes.size(); ++i)
        entries += AppCodeKey(i) + "=" + EncryptText(codes[i]) + "\r\n";
    const struct {
        const char* name;
        std::string countLine;
        std::string said;
    } damages[] = {
        {"smaller", "Count=2\r\n", "its count of codes says 2"},
        {"larger", "Count=7\r\n", "its count of codes says 7"},
        {"not a number", "Count=x\r\n", "its count of codes says \"x\""},
        {"negative", "Count=-4\r\n", "its count of codes says \"-4\""},
        {"empty", "Count=\r\n", "its count of codes says \"\""},
        {"missing", "", "no count of codes"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const std::string path = dir.File("AppCodes.ini");
        const std::string text = "[Application codes]\r\n" + damage.countLine + entries;
        ASSERT_TRUE(test::WriteFileWithMode(path, text, 0600));

        TAppCodeList list;
        // Every case loads all four codes and gives one notice. The said text puts quotes around
        // counts that are not numbers or are negative, such as "x" or "-4", but not around 2 or 7.
        EXPECT_EQ(LoadAppCodes(list, dir.Path()), CountNotice(path, "4 entries", damage.said));
        EXPECT_EQ(list.Items(), codes);
        ExpectTheFileIsKeptUntilCodesAreSaved(dir, text, list);
        // The save wrote the four codes plus "one more", so Count is 5.
        EXPECT_EQ(ReadIni(dir).ReadInteger("Application codes", "Count", -1), 5);
    }

    // One entry, and other damage beside the count: one notice names both.
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    ASSERT_TRUE(
        test::WriteFileWithMode(path, "[Application codes]\nno equals sign\nA=" + EncryptText("one") + "\n", 0600));
    TAppCodeList list;
    EXPECT_EQ(LoadAppCodes(list, dir.Path()),
              "The application code file \"" + path
                  + "\" holds lines that cannot be read (line 2); they are passed over, and the codes they may hold "
                    "are not known. It holds 1 entry, but no count of codes; every entry is read. The file is left "
                    "as it is; when codes are saved, it is first kept as \""
                  + path + ".bad\".");
    EXPECT_EQ(list.Items(), std::vector<std::string>{"one"});
}

// A save that the system refuses names the file, whichever step failed.
TEST(AppCodeStoreTest, ARefusedSaveNamesTheFile)
{
    TempDir dir;
    WriteText(dir.File("not a folder"), "");
    // Two folders must both fail: a regular file given as the folder, and a path below that file.
    // The message holds the quoted name from AppCodesFileName and the system's text "Not a
    // directory".
    for (const std::string& folder : {dir.File("not a folder"), dir.File("not a folder/VEXA")}) {
        SCOPED_TRACE(folder);
        const std::string path = AppCodesFileName(folder);
        try {
            SaveAppCodes(ListOf({"one"}), folder);
            ADD_FAILURE() << "saved";
        } catch (const EFileError& failure) {
            EXPECT_NE(failure.Message().find("\"" + path + "\""), std::string::npos) << failure.Message();
            EXPECT_NE(failure.Message().find("Not a directory"), std::string::npos) << failure.Message();
        }
    }
    // A folder where the file should be.
    std::filesystem::create_directory(dir.File("AppCodes.ini"));
    // A folder with the file's name must fail to save. The whole message is checked: the quoted
    // path, "cannot be saved:", and the system's reason.
    try {
        SaveAppCodes(ListOf({"one"}), dir.Path());
        ADD_FAILURE() << "saved";
    } catch (const EFileError& failure) {
        EXPECT_EQ(failure.Message(), "The application code file \"" + dir.File("AppCodes.ini")
                                         + "\" cannot be saved: Is a directory");
    }
}

TEST(AppCodeStoreTest, AnEntryThatCannotBeDecipheredIsNamedNotRaised)
{
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    ASSERT_TRUE(test::WriteFileWithMode(path, "[Application codes]\r\nCount=1\r\nA=@@@@\r\n", 0600));
    TAppCodeList list;
    std::string notice;
    // An entry that cannot be deciphered goes into the returned notice instead of an exception,
    // and no code is loaded.
    EXPECT_NO_THROW(notice = LoadAppCodes(list, dir.Path()));
    EXPECT_EQ(notice, "The application code file \"" + path
                          + "\" holds entries that cannot be deciphered (key A); they are passed over, and the codes "
                            "they may hold are not known. The file is left as it is; when codes are saved, it is "
                            "first kept as \""
                          + path + ".bad\".");
    EXPECT_TRUE(list.Empty());
}

TEST(AppCodeStoreTest, EmptyCodesAreNotStored)
{
    TempDir dir;
    TAppCodeList list;
    // The empty code is not stored and the keys stay consecutive, so "one" takes A rather than B.
    for (const char* code : {"", "one", "two"})
        list.Add(code);
    SaveAppCodes(list, dir.Path());
    const TIniFile ini = ReadIni(dir);
    EXPECT_EQ(ini.ReadSection("Application codes"), (std::vector<std::string>{"Count", "A", "B"}));
    EXPECT_EQ(DecryptText(ini.ReadString("Application codes", "A")), "one");
}

TEST(AppCodeStoreTest, OnlyTheOwnerMayReadTheFile)
{
    TempDir dir;
    const std::string folder = dir.File("config/VEXA");
    // The save makes the missing folders config/VEXA and gives the file mode 0600.
    SaveAppCodes(ListOf({"one"}), folder);
    const std::string path = folder + "/AppCodes.ini";
    EXPECT_EQ(FileMode(path), 0600u);

    // A file widened to 0644 is made private again by the next save.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    SaveAppCodes(ListOf({"one", "two"}), folder);
    EXPECT_EQ(FileMode(path), 0600u);
    // Written atomically: nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(AppCodeStoreTest, ThePassTextIsAParameter)
{
    TempDir dir;
    SaveAppCodes(ListOf({"one"}), dir.Path(), "another pass text");
    TAppCodeList loaded;
    LoadAppCodes(loaded, dir.Path(), "another pass text");
    EXPECT_EQ(loaded.Items(), std::vector<std::string>{"one"});
    // Deciphering "one" by the format gives one block: "one" and five NULs.
    EXPECT_EQ(DecipherByTheFormat(ReadIni(dir).ReadString("Application codes", "A"), "another pass text"),
              std::string("one\0\0\0\0\0", 8));
}

TEST(AppCodeStoreTest, LinesThatCannotBeReadAreNamedOnceAndTheFileIsKeptUntilCodesAreSaved)
{
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    const std::string text = "[Application codes]\r\nCount=3\r\nA=" + EncryptText("one")
                             + "\r\nthis line lost its equals sign\r\nC=" + EncryptText("three") + "\r\nD\x01\r\n";
    ASSERT_TRUE(test::WriteFileWithMode(path, text, 0600));

    TAppCodeList list;
    EXPECT_EQ(LoadAppCodes(list, dir.Path()),
              "The application code file \"" + path
                  + "\" holds lines that cannot be read (line 4, 6); they are passed over, and the codes they may "
                    "hold are not known. It holds 2 entries, but its count of codes says 3; every entry is read. The "
                    "file is left as it is; when codes are saved, it is first kept as \""
                  + path + ".bad\".");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"one", "three"}));
    ExpectTheFileIsKeptUntilCodesAreSaved(dir, text, list);

    // A file that reads whole leaves no copy behind when it is saved.
    std::filesystem::remove(path + ".bad");
    // The last save rewrote the file whole, so this save finds nothing damaged and makes no
    // ".bad".
    SaveAppCodes(list, dir.Path());
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

// An editor that adds a byte-order mark to a file that has one: every mark in
// front is passed over, and the codes saved afterwards are the ones the next
// start reads, in the one section of codes the file then holds.
TEST(AppCodeStoreTest, CodesSavedBehindByteOrderMarksAreReadAgain)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string section = "[Application codes]\r\nCount=1\r\nA=" + EncryptText("one") + "\r\n";
    // Damaged marks the case whose load gives a notice and whose next save must leave a ".bad"
    // copy.
    struct Case {
        std::string Text;
        std::vector<std::string> Codes;
        bool Damaged;
    } cases[] = {
        {mark + section, {"one"}, false},
        {mark + mark + section, {"one"}, false},
        {mark + mark + mark + section, {"one"}, false},
        // What the fuzzer found: a header and a key without a value.
        {mark + mark + "[Application codes]\rD=", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TempDir dir;
        const std::string path = dir.File("AppCodes.ini");
        ASSERT_TRUE(test::WriteFileWithMode(path, c.Text, 0600));
        TAppCodeList list;
        const std::string notice = LoadAppCodes(list, dir.Path());
        // One, two or three leading marks give no notice. Only the case with a header ended by a
        // bare "\r" and a key without a value does.
        EXPECT_EQ(notice.empty(), !c.Damaged) << notice;
        EXPECT_EQ(list.Items(), c.Codes);

        list.Add("added");
        SaveAppCodes(list, dir.Path());
        EXPECT_EQ(std::filesystem::exists(path + ".bad"), c.Damaged);
        const std::string saved = ReadText(path);
        // The saved file must start with the section header and hold it only once, so no mark
        // stands before it and no second section is left beside it.
        EXPECT_EQ(saved.find("[Application codes]"), 0u) << saved;
        EXPECT_EQ(saved.find("[Application codes]", 1), std::string::npos) << saved;
        TAppCodeList again;
        EXPECT_EQ(LoadAppCodes(again, dir.Path()), "");
        EXPECT_EQ(again.Items(), list.Items());
    }
}

TEST(AppCodeStoreTest, AFileOthersCanReadIsMadePrivateWhenRead)
{
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    SaveAppCodes(ListOf({"one"}), dir.Path());
    const std::string text = ReadText(path);
    // Each widened mode (readable by the group, by others, or both) is reset to 0600 while the
    // bytes of the file stay the same.
    for (const unsigned mode : {0644u, 0640u, 0604u}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        TAppCodeList list;
        LoadAppCodes(list, dir.Path());
        EXPECT_EQ(FileMode(path), 0600u) << std::oct << mode;
        EXPECT_EQ(list.Items(), std::vector<std::string>{"one"});
        EXPECT_EQ(ReadText(path), text);
    }
}

TEST(AppCodeStoreTest, MakingTheFilePrivateIsToldOnce)
{
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    SaveAppCodes(ListOf({"one"}), dir.Path());
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    TAppCodeList list;
    EXPECT_EQ(LoadAppCodes(list, dir.Path()),
              "The application code file \"" + path + "\" could be read by other users; now only you may read it.");
    // The second load finds the file already at 0600 and returns nothing, so the notice is given
    // once.
    EXPECT_EQ(LoadAppCodes(list, dir.Path()), "");
}

namespace {

// The notice of a file whose entries (keys) cannot be deciphered, and whose
// lines, when any are given, cannot be read.
std::string UndecipherableNotice(const std::string& path, const std::string& keys, const std::string& lines = {})
{
    // When unreadable lines are given, the notice names them before the keys, in the same
    // sentence.
    return "The application code file \"" + path + "\" holds "
           + (lines.empty() ? "" : "lines that cannot be read (line " + lines + ") and ")
           + "entries that cannot be deciphered (key " + keys
           + "); they are passed over, and the codes they may hold are not known. The file is left as it is; when "
             "codes are saved, it is first kept as \""
           + path + ".bad\".";
}

// Each case replaces the line of key B. key is the name the notice must show for that entry.
struct TDamagedEntry {
    const char* name;
    // The entry's line, where the file should have "B=" and the code enciphered.
    std::string line;
    // The key it is named by.
    std::string key;
    // Whether the line cannot be read either.
    bool unreadableLine;
};

// The line of key B that lost its "=": the key runs on into the Base64 text
// until the "=" of its padding (a code of up to 8 characters has one, a longer
// one two).
TDamagedEntry LostEqualsSign(const char* name, const std::string& code)
{
    const std::string enciphered = EncryptText(code);
    return {name, "B" + enciphered, "B" + enciphered.substr(0, enciphered.find('=')), false};
}

std::vector<TDamagedEntry> DamagedEntries()
{
    return {
        {"not Base64", "B=!!!notbase64***", "B", false},
        {"a NUL byte", std::string("B=QUJD\0REVGR0g=", 15), "B", true},
        {"300,000 characters", "B=" + std::string(300000, 'x'), "B", false},
        {"not whole cipher blocks", "B=QUJDREU=", "B", false},
        {"another pass text", "B=" + EncryptText("second code", "another pass text"), "B", false},
        {"an empty value", "B=", "B", false},
        {"blanks for a value", "B=  \t", "B", false},
        LostEqualsSign("lost its equals sign", "second"),
        LostEqualsSign("lost its equals sign, long code", "the second code"),
    };
}

} // namespace

TEST(AppCodeStoreTest, AnEntryThatCannotBeDecipheredCostsNoOtherCode)
{
    for (const TDamagedEntry& damaged : DamagedEntries()) {
        SCOPED_TRACE(damaged.name);
        TempDir dir;
        const std::string path = dir.File("AppCodes.ini");
        // Key B sits between two good entries, below an [Other] section. A damaged B may cost
        // neither A, nor C, nor the other section.
        const std::string text = "[Other]\r\nKeep=me\r\n[Application codes]\r\nCount=3\r\nA=" + EncryptText("first")
                                 + "\r\n" + damaged.line + "\r\nC=" + EncryptText("Dritter Code") + "\r\n";
        // The entry of key B is on line 6.
        const std::string lines = damaged.unreadableLine ? "6" : "";
        ASSERT_TRUE(test::WriteFileWithMode(path, text, 0600));

        TAppCodeList list;
        EXPECT_EQ(LoadAppCodes(list, dir.Path()), UndecipherableNotice(path, damaged.key, lines));
        EXPECT_EQ(list.Items(), (std::vector<std::string>{"first", "Dritter Code"}));
        ExpectTheFileIsKeptUntilCodesAreSaved(dir, text, list);
        EXPECT_EQ(ReadIni(dir).ReadString("Other", "Keep"), "me");
    }
}

TEST(AppCodeStoreTest, EveryEntryThatCannotBeDecipheredIsNamedOnce)
{
    // The second good code is stored under the older single-character key
    // (the 27th, "[", is missing).
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    std::string text = "[Application codes]\nCount=27\n";
    // The indices run from 0 to 27 without 26: keys A to Z, then the single-character key chr(65 +
    // 27). Only indices 3 and 27 get real entries; the others hold "%%" and their key.
    for (size_t i = 0; i < 28; ++i) {
        if (i == 26)
            continue;
        const std::string key = i < 26 ? AppCodeKey(i) : std::string(1, static_cast<char>(65 + i));
        text += key + "=" + (i == 3 || i == 27 ? EncryptText("code " + std::to_string(i)) : "%%" + key) + "\n";
    }
    ASSERT_TRUE(test::WriteFileWithMode(path, text, 0600));
    TAppCodeList list;
    // The notice lists keys in file order: D is left out because it holds code 3, and after ten
    // keys the list ends in "...".
    EXPECT_EQ(LoadAppCodes(list, dir.Path()), UndecipherableNotice(path, "A, B, C, E, F, G, H, I, J, K, ..."));
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"code 3", "code 27"}));

    // A file read whole is saved without a copy; one with such entries only
    // when codes are saved, with another pass text too.
    SaveAppCodes(list, dir.Path());
    // The first save keeps the damaged file as ".bad"; the next save finds the file whole.
    EXPECT_EQ(ReadText(path + ".bad"), text);
    std::filesystem::remove(path + ".bad");
    SaveAppCodes(list, dir.Path());
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    const std::string saved = ReadText(path);
    TAppCodeList other;
    // With another pass text, both saved entries (A and B) fail to decipher and nothing is loaded.
    // Saving the empty list then still keeps that file as ".bad".
    EXPECT_EQ(LoadAppCodes(other, dir.Path(), "another pass text"), UndecipherableNotice(path, "A, B"));
    EXPECT_TRUE(other.Empty());
    SaveAppCodes(other, dir.Path(), "another pass text");
    EXPECT_EQ(ReadText(path + ".bad"), saved);
}

TEST(AppCodeStoreTest, LinesAndEntriesThatCannotBeReadAreNamedInOneNotice)
{
    TempDir dir;
    const std::string path = dir.File("AppCodes.ini");
    const std::string text = "[Application codes]\nCount=2\nno equals sign\nA=" + EncryptText("one") + "\nB=!!\n";
    ASSERT_TRUE(test::WriteFileWithMode(path, text, 0644));
    TAppCodeList list;
    EXPECT_EQ(LoadAppCodes(list, dir.Path()),
              "The application code file \"" + path + "\" could be read by other users; now only you may read it.\n\n"
                  + UndecipherableNotice(path, "B", "3"));
    EXPECT_EQ(list.Items(), std::vector<std::string>{"one"});
}
