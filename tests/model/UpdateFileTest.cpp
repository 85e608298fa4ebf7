/*
 * Checks the reading of update files built byte by byte with the test builder: the header checks
 * and their error texts, then the validation and reading of the records after the header. Header
 * cases write the built bytes to a temporary file and point a TomKT at it. Record cases read the
 * bytes from memory with a TSeqReader seeked to 266, the position where an accepted header leaves
 * the reader.
 */
#include "model/Exceptions.h"
#include "model/UpdateRecords.h"
#include "model/omKT.h"

#include "TempDir.h"
#include "UpdateFileBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>

using namespace vexa;
using updatetest::Record;
using updatetest::UpdateFile;

namespace {

// The stream is a temporary closed at the end of the statement, so the file is complete before
// anything reads it; the full path is returned.
std::string Write(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct HeaderCase {
    const char* name;
    std::function<void(UpdateFile&)> change;
    // Empty: the header is accepted.
    std::string error;
};

TEST(UpdateFileHeaderTest, HeaderChecksAndTheirTexts)
{
    TempDir dir;
    const std::string file = dir.File("u.ido");
    // The protocol texts quote the file path, so every case writes to this one file. WYK2 (OS id
    // 58019) expects 6.02 and so refuses the builder's 6.03, while GJF2 (58016) passes even at
    // 1.07.
    const std::vector<HeaderCase> cases = {
        {"HVQ at the expected protocol", [](UpdateFile&) {}, ""},
        {"format 1", [](UpdateFile& f) { f.Format = 1; },
         "This omKT file is too old and cannot be opened. Please try again with an updated omKT file."},
        {"format 3", [](UpdateFile& f) { f.Format = 3; },
         "This omKT file is created by a newer version of quillmake and cannot be opened."},
        {"unknown OS id", [](UpdateFile& f) { f.OsId = 12345; },
         "This omKT file is created for an unknown module type and cannot be opened."},
        {"protocol mismatch", [](UpdateFile& f) { f.ProtocolMinor = 2; },
         "This version of VEXAdevelop uses IDP version 6.03. The omKT \"" + file
             + "\" uses version 6.02. Please use compatible versions."},
        {"WYK2 expects 6.02", [](UpdateFile& f) { f.OsId = 58019; }, "This version of VEXAdevelop uses IDP version 6.02. The omKT \"" + file
             + "\" uses version 6.03. Please use compatible versions."},
        {"GJF2 is exempt", [](UpdateFile& f) { f.OsId = 58016; f.ProtocolMajor = 1; f.ProtocolMinor = 7; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFile f;
        // Each case applies exactly one change to a default file.
        f.Image(64);
        c.change(f);
        Write(dir, "u.ido", f.Bytes());
        TomKT omkt;
        omkt.FileName = file;
        if (c.error.empty()) {
            // With false the check returns no reader even for an accepted file, but still marks
            // the TomKT loaded and takes its OS id and version.
            EXPECT_EQ(omkt.CheckUpdateFile(false), nullptr);
            EXPECT_TRUE(omkt.Loaded);
            EXPECT_EQ(omkt.GetVersionText(), "2.05");
            EXPECT_EQ(omkt.OsId, f.OsId);
        } else {
            try {
                omkt.CheckUpdateFile(false);
                ADD_FAILURE() << "accepted";
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Message(), c.error);
            }
            // A rejected header leaves the TomKT unloaded.
            EXPECT_FALSE(omkt.Loaded);
        }
    }
}

TEST(UpdateFileHeaderTest, TypeVersionAndDescriptionOfAnAcceptedFile)
{
    TempDir dir;
    UpdateFile f;
    f.Description = "Pump control \xE9";
    TomKT omkt;
    omkt.FileName = Write(dir, "u.ido", f.Image(32).Bytes());
    // Before any check nothing is loaded, so the type reads as Unknown.
    EXPECT_EQ(omkt.GetTypeText(), "Unknown");
    // With true the check returns the reader it used, left just past the header at 266.
    const auto file = omkt.CheckUpdateFile(true);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Position(), 266u);
    EXPECT_EQ(omkt.GetTypeText(), "VEXA-HVQ");
    EXPECT_EQ(omkt.ModuleType, mtHVQ);
    // The stored byte 0xE9 is read as single-byte text and handed back as its two-byte UTF-8 form.
    EXPECT_EQ(omkt.GetDescription(), "Pump control \xC3\xA9");
    EXPECT_EQ(omkt.ProtocolVersion.GetText(), "6.03");
    omkt.ApplicationSaved = true;
    // Clear resets the loaded state, the saved flag, the module type and the version together.
    omkt.Clear();
    EXPECT_FALSE(omkt.Loaded);
    EXPECT_FALSE(omkt.ApplicationSaved);
    EXPECT_EQ(omkt.ModuleType, mtNone);
    EXPECT_EQ(omkt.GetVersionText(), "0.00");
}

TEST(UpdateFileHeaderTest, MissingAndShortFiles)
{
    TempDir dir;
    TomKT omkt;
    omkt.FileName = dir.File("none.ido");
    // A missing file is a file error, not a read error.
    EXPECT_THROW(omkt.CheckUpdateFile(false), EFileError);
    std::vector<uint8_t> bytes = UpdateFile().Bytes();
    // Cut to 200 bytes, the file ends inside the header, which gives a read error with the
    // short-read text.
    bytes.resize(200);
    omkt.FileName = Write(dir, "short.ido", bytes);
    try {
        omkt.CheckUpdateFile(false);
        ADD_FAILURE() << "accepted";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Cannot read from file");
    }
}

struct RecordsCase {
    const char* name;
    std::function<void(UpdateFile&)> change;
    std::string error;
};

// Validation must leave the reader where it began, so the records can then be read from the same
// place.
uint16_t Validate(const std::vector<uint8_t>& bytes)
{
    TSeqReader r(bytes);
    r.Seek(266);
    const uint16_t sum = ValidateUpdateRecords(r);
    EXPECT_EQ(r.Position(), 266u);
    return sum;
}

TEST(UpdateRecordsTest, ValidationTable)
{
    // Row numbers in the texts count records from 1, so Records[1] is row 2; each structural fault
    // other than an odd length or offset gives the same Intel Hex text.
    const std::vector<RecordsCase> cases = {
        {"sound file", [](UpdateFile&) {}, ""},
        {"odd count on row 2", [](UpdateFile& f) { f.Records[1] = Record(0x10, 0, {1, 2, 3}); },
         "Length not even on row 2."},
        {"odd offset on row 3", [](UpdateFile& f) { f.Records[2] = Record(0x21, 0, {1, 2}); },
         "Offset not even on row 3."},
        {"bad checksum", [](UpdateFile& f) { f.Records[0].back() ^= 1; }, "Not an Intel Hex file."},
        {"wrong stored sum", [](UpdateFile& f) { f.StoredSum = f.DataSum() + 1; }, "Not an Intel Hex file."},
        {"bytes after the sum", [](UpdateFile& f) { f.Trailing = {0}; }, "Not an Intel Hex file."},
        {"no end record", [](UpdateFile& f) { f.Records.pop_back(); }, "Not an Intel Hex file."},
        {"end record before the last record",
         [](UpdateFile& f) { std::swap(f.Records[1], f.Records.back()); }, "Not an Intel Hex file."},
        {"0xFF not summed", [](UpdateFile& f) { f.Records[0] = Record(0, 0, {0xFF, 0x01, 0xFF, 0x02}); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFile f;
        f.Image(64);
        c.change(f);
        if (c.error.empty()) {
            EXPECT_EQ(Validate(f.Bytes()), f.DataSum());
        } else {
            try {
                Validate(f.Bytes());
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), c.error);
            }
        }
    }
}

TEST(UpdateRecordsTest, DataSumLeavesOutUnusedBytes)
{
    UpdateFile f;
    // 0x01 + 0x02 = 3; the two 0xFF bytes and the second record's bytes add nothing.
    f.Records = {Record(0, 0, {0xFF, 0x01, 0xFF, 0x02}), Record(4, 2, {0x10, 0x20}), updatetest::EndRecord()};
    // Only the data record's bytes other than 0xFF count.
    EXPECT_EQ(Validate(f.Bytes()), 3);
}

TEST(UpdateRecordsTest, RecordCountTheFileCannotHoldIsAShortRead)
{
    UpdateFile f;
    f.Image(32);
    std::vector<uint8_t> bytes = f.Bytes();
    const uint32_t huge = 0xFFFFFFFF;
    // The record count at 266 is overwritten with the largest 32-bit value; a count the remaining
    // bytes cannot hold is reported as a short read.
    std::memcpy(bytes.data() + 266, &huge, 4);
    EXPECT_THROW(Validate(bytes), EReadError);
}

TEST(UpdateRecordsTest, AddedRecords)
{
    EXPECT_EQ(ExtendedAddressRecordFor(mtHVQ), (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x04, 0x00, 0x04, 0xF6}));
    EXPECT_EQ(ExtendedAddressRecordFor(mtWYK2), (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x04, 0x00, 0x00, 0xFA}));
    EXPECT_EQ(DataSumRecordFor(mtHVQ, 0x1234), (std::vector<uint8_t>{0x02, 0xFF, 0xFE, 0x00, 0x34, 0x12, 0xBB}));
    // Built in pieces: four bytes, twelve 0xFF, then five more, 21 in all.
    std::vector<uint8_t> wyk2 = {0x10, 0x6F, 0xF0, 0x00};
    wyk2.insert(wyk2.end(), 12, 0xFF);
    wyk2.insert(wyk2.end(), {0x34, 0x12, 0xFF, 0x55, 0x03});
    EXPECT_EQ(DataSumRecordFor(mtWYK2, 0x1234), wyk2);
    EXPECT_EQ(wyk2.size(), 21u);
}

TEST(UpdateRecordsTest, RecordsReadBack)
{
    UpdateFile f;
    f.Image(32);
    const std::vector<uint8_t> bytes = f.Bytes();
    TSeqReader r(bytes);
    r.Seek(266);
    // Three records: the builder's first record, a second, and the end record.
    ASSERT_EQ(ReadUpdateRecordCount(r), 3u);
    EXPECT_EQ(ReadUpdateRecord(r).Bytes, f.Records[0]);
    EXPECT_FALSE(ReadUpdateRecord(r).IsEnd());
    EXPECT_TRUE(ReadUpdateRecord(r).IsEnd());
    // Two bytes still follow the end record; skipping them reaches the end.
    EXPECT_FALSE(r.AtEnd());
    r.Skip(2);
    EXPECT_TRUE(r.AtEnd());
}

} // namespace
