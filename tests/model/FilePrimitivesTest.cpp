/*
 * Checks the binary file primitives: the in-memory buffer reader, the file writer with its CRC
 * register, the sequential reader, the memory-mapped file, the header check and the file-name
 * helpers. Readers and writers use little-endian integers, NUL-terminated strings and
 * length-prefixed short strings. The header check stores the version it finds in the process-wide
 * ReadFormatVersion. Failures come out as EStreamReadError, EReadError, EWriteError, EFileError or
 * EVersionError with fixed texts.
 */
#include "model/BufReader.h"
#include "model/Exceptions.h"
#include "model/FileWriter.h"
#include "model/MappedFile.h"
#include "model/SafeSave.h"
#include "model/SeqReader.h"
#include "model/Version.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace vexa;

namespace {

// Reads the whole file as raw bytes, with no text translation, for byte-exact comparison.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Truncates first, so shorter content fully replaces an earlier file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST(BufReaderTest, ReadsEveryWidthLittleEndian)
{
    // The bytes lay out a byte, a signed byte, a boolean, a word, a small int, a cardinal, a value
    // record of one kind byte and a 4-byte value, "AB" with its NUL, and a lone NUL. That is
    // 1+1+1+2+2+4+5+3 = 19 bytes before the final empty string.
    const std::vector<uint8_t> bytes = {0x7F, 0xFE, 0x01, 0x34, 0x12, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
                                        0x01, 0x10, 0x00, 0x00, 0x00, 0x41, 0x42, 0x00, 0x00};
    TBufReader r(bytes);
    uint8_t b;
    int8_t s;
    bool flag;
    uint16_t w;
    int16_t si;
    uint32_t c;
    TValueRec vr;
    std::string text;
    BufReadByte(r, b);
    BufReadShortInt(r, s);
    BufReadBoolean(r, flag);
    BufReadWord(r, w);
    BufReadSmallInt(r, si);
    BufReadCardinal(r, c);
    BufReadValueRec(r, vr);
    BufReadString(r, text);
    EXPECT_EQ(b, 0x7F);
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(flag);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(si, -1);
    EXPECT_EQ(c, 0x12345678u);
    EXPECT_EQ(vr.Kind, 1);
    EXPECT_EQ(vr.Value, 16);
    EXPECT_EQ(text, "AB");
    // The terminating NUL counts as consumed, so the next string starts right after it, at 19, and
    // ends at 20.
    EXPECT_EQ(r.Pos(), 19u);
    BufReadString(r, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(r.Pos(), 20u);
}

TEST(BufReaderTest, ReadPastTheEndRaisesAndKeepsPosition)
{
    const std::vector<uint8_t> bytes = {1, 2, 3, 'x', 'y'};
    TBufReader r(bytes);
    r.Skip(2);
    uint32_t c;
    // After skipping 2, only 3 bytes remain, so a 4-byte cardinal must fail and the position must
    // stay at 2.
    EXPECT_THROW(BufReadCardinal(r, c), EStreamReadError);
    EXPECT_EQ(r.Pos(), 2u);
    r.Skip(1);
    std::string text;
    try {
        BufReadString(r, text); // no NUL before the end
        FAIL();
    } catch (const EStreamReadError& e) {
        EXPECT_STREQ(e.what(), "Cannot read from file");
    }
    // An empty buffer fails on the first read of any kind.
    TBufReader empty(nullptr, 0);
    uint8_t b;
    EXPECT_THROW(BufReadByte(empty, b), EStreamReadError);
    EXPECT_THROW(BufReadString(empty, text), EStreamReadError);
}

TEST(FileWriterTest, WritesEveryWidthAndStringsWithNul)
{
    TempDir dir;
    const std::string path = dir.File("w.bin");
    {
        TFileWriter w(path);
        FileWriteByte(w, 0xAB);
        FileWriteBoolean(w, true);
        FileWriteWord(w, 0x1234);
        FileWriteInteger(w, -2);
        FileWriteValueRec(w, TValueRec{1, 0x01020304});
        FileWriteString(w, "");
        FileWriteString(w, "Ä");
        FileWriteShortString(w, "Hello", 3);
        w.Commit();
    }
    // -2 is written as four bytes, FE FF FF FF. Ä becomes the single byte 0xC4, so strings are
    // stored as Windows-1252. The short string keeps only its length 3 and "Hel".
    const std::vector<uint8_t> expected = {0xAB, 0x01, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x04, 0x03,
                                           0x02, 0x01, 0x00, 0xC4, 0x00, 0x03, 'H',  'e',  'l'};
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(FileWriterTest, ShortWriteRaisesWriteError)
{
    // /dev/full opens but every write fails with ENOSPC. The error may show only at Flush, so both
    // calls sit inside the try. The message must name the path and give the system text.
    TFileWriter w("/dev/full");
    std::vector<uint8_t> block(100000, 1);
    try {
        w.Write(block.data(), block.size());
        w.Flush();
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Cannot write to file \"/dev/full\": No space left on device");
    }
}

TEST(SeqReaderTest, ReadsFileAndRaisesOnShortRead)
{
    TempDir dir;
    const std::string path = dir.File("s.bin");
    // A short string of length 5 in a 5-byte field, then a word. The next byte lies past the end
    // and must raise EReadError.
    WriteAll(path, {0x05, 'a', 'b', 'c', 'X', 'X', 0x34, 0x12});
    TSeqReader r(path);
    std::string text;
    FileReadShortString(r, text, 5);
    EXPECT_EQ(text, "abcXX");
    uint16_t w;
    FileReadWord(r, w);
    EXPECT_EQ(w, 0x1234);
    uint8_t b;
    try {
        FileReadByte(r, b);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Cannot read from file");
    }

    // A length byte above the field size cannot reach past the field.
    const std::vector<uint8_t> bytes = {0xFF, 'a', 'b', 0x07};
    TSeqReader m(bytes);
    // The length byte 0xFF is capped to the field size 2, and reading goes on with the 7 right
    // after the field.
    FileReadShortString(m, text, 2);
    EXPECT_EQ(text, "ab");
    FileReadByte(m, b);
    EXPECT_EQ(b, 7);
}

TEST(MappedFileTest, EmptyAndMissingFilesFailWithSystemText)
{
    TempDir dir;
    const std::string empty = dir.File("empty.idt");
    WriteAll(empty, {});
    // An empty file cannot be mapped and fails like a missing one. A missing file's message is the
    // system text alone.
    EXPECT_THROW(TMappedFile{empty}, EFileError);
    try {
        TMappedFile missing(dir.File("missing.idt"));
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_STREQ(e.what(), "No such file or directory");
    }
}

TEST(CheckFileHeaderTest, ReadsVersionAtTheRightOffset)
{
    TempDir dir;
    // The two version bytes are at offset 16 in a plain file and at offset 20 when the flag is
    // true. The minor number is shown with two digits: 3 and 15 give "3.15", 2 and 7 give "2.07".
    std::vector<uint8_t> plain(16, 0);
    plain.insert(plain.end(), {3, 15});
    WriteAll(dir.File("a.idt"), plain);
    CheckFileHeader(dir.File("a.idt"), false);
    EXPECT_EQ(ReadFormatVersion.GetText(), "3.15");

    std::vector<uint8_t> leading(20, 0);
    leading.insert(leading.end(), {2, 7});
    WriteAll(dir.File("a.ide"), leading);
    CheckFileHeader(dir.File("a.ide"), true);
    EXPECT_EQ(ReadFormatVersion.GetText(), "2.07");
}

TEST(CheckFileHeaderTest, TooOldAndTooShortFilesFail)
{
    TempDir dir;
    std::vector<uint8_t> bytes(16, 0);
    bytes.insert(bytes.end(), {1, 15});
    WriteAll(dir.File("ok.idt"), bytes);
    EXPECT_NO_THROW(CheckFileHeader(dir.File("ok.idt"), false));

    // 1.15 is accepted and 1.14 is refused with EVersionError, whose message quotes the path.
    bytes[17] = 14;
    const std::string old = dir.File("old.idt");
    WriteAll(old, bytes);
    try {
        CheckFileHeader(old, false);
        FAIL();
    } catch (const EVersionError& e) {
        EXPECT_EQ(e.Message(), "\"" + old + "\" is too old and cannot be opened with this version of VEXAdevelop.");
    }

    // 17 bytes end before the minor byte at offset 17, and 21 bytes before the one at 21, so both
    // fail as unreadable.
    WriteAll(dir.File("short.idt"), std::vector<uint8_t>(17, 0));
    EXPECT_THROW(CheckFileHeader(dir.File("short.idt"), false), EStreamReadError);
    WriteAll(dir.File("short.idl"), std::vector<uint8_t>(21, 0));
    EXPECT_THROW(CheckFileHeader(dir.File("short.idl"), true), EStreamReadError);
}

TEST(SafeSaveTest, FileNameHelpers)
{
    // Only the last extension of the file name is replaced, whatever dots the folder names hold. A
    // name without an extension gets one added.
    EXPECT_EQ(ChangeFileExt("/a.b/app.idt", ".id%"), "/a.b/app.id%");
    EXPECT_EQ(ChangeFileExt("/a.b/app", ".idt"), "/a.b/app.idt");
    EXPECT_EQ(ExtractFileExt("/x/y.IDE"), ".IDE");
    EXPECT_EQ(ExtractFileName("/x/y.idl"), "y.idl");
}

TEST(FileWriterTest, CrcRegisterCoversTheBytesFromStartToStop)
{
    TempDir dir;
    TFileWriter w(dir.File("crc.bin"));
    FileWriteByte(w, 0x55); // before the block
    // The 0x55 before StartCrc and the 0x66 after StopCrc must stay out of the register, so its
    // complement equals the value for the nine digits alone, both before and after StopCrc.
    w.StartCrc();
    w.Write("123456789", 9);
    EXPECT_EQ(~w.CrcRegister(), 0xCBF43926u); // the standard CRC-32 check value
    w.StopCrc();
    FileWriteByte(w, 0x66);
    EXPECT_EQ(~w.CrcRegister(), 0xCBF43926u);
    w.Commit();
}

TEST(CheckFileHeaderTest, WorksOnBytesInMemory)
{
    std::vector<uint8_t> bytes(16, 0);
    bytes.insert(bytes.end(), {2, 15});
    // The span overload checks a buffer in memory as it would a file, and it also sets
    // ReadFormatVersion.
    CheckFileHeader(bytes, "mem.idt", false);
    EXPECT_EQ(ReadFormatVersion.GetText(), "2.15");
    // Version 1.14 is refused as too old. A 17-byte span ends before the minor byte and fails as
    // unreadable.
    bytes[17] = 14;
    bytes[16] = 1;
    EXPECT_THROW(CheckFileHeader(bytes, "mem.idt", false), EVersionError);
    EXPECT_THROW(CheckFileHeader(std::span<const uint8_t>(bytes.data(), 17), "mem.idt", false), EStreamReadError);
}
