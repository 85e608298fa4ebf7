// The handheld database file: a round trip through our writer and reader, the
// layout of the bytes, and files that the reader refuses.

#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/PdbDatabase.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>

using namespace vexa;

namespace {

// Three records cover the cases the round trip must keep: short data, empty data with set
// attribute bits, and data of MaxRecordSize.
TPdbDatabase SampleDatabase()
{
    TPdbDatabase db;
    db.Name = "VEXAomKT 0";
    db.Attributes = dbBackup;
    db.Version = 1;
    db.CreationDate = 0xC0000001;
    db.ModificationDate = 0xC0000002;
    db.Type = FourCharCode("DATA");
    db.Creator = FourCharCode("VEXA");
    db.UniqueIdSeed = 3;
    TPdbRecord header;
    header.UniqueId = 1;
    header.Data = {1, 2, 3};
    TPdbRecord empty;
    empty.UniqueId = 2;
    empty.Attributes = 0x45;
    TPdbRecord large;
    large.UniqueId = 0xABCDEF;
    large.Data.resize(MaxRecordSize);
    // Counting up from 7 wraps around in uint8_t, so the bytes cycle through every value, and any
    // shift or cut in the data would show.
    std::iota(large.Data.begin(), large.Data.end(), uint8_t(7));
    db.Records = {header, empty, large};
    return db;
}

// Writes the most significant byte first, as in the file's layout; for example, 96 becomes 00 00
// 00 60 at bytes at to at+3.
void PutBE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

} // namespace

TEST(PdbDatabase, RoundTripKeepsEveryFieldWithAnEmptyAndA65000ByteRecord)
{
    const TPdbDatabase db = SampleDatabase();
    const TPdbDatabase back = ReadPdb(WritePdb(db));
    EXPECT_EQ(back.Name, "VEXAomKT 0");
    EXPECT_EQ(back.Attributes, dbBackup);
    EXPECT_EQ(back.Version, 1);
    EXPECT_EQ(back.CreationDate, 0xC0000001u);
    EXPECT_EQ(back.ModificationDate, 0xC0000002u);
    EXPECT_EQ(back.Type, FourCharCode("DATA"));
    EXPECT_EQ(back.Creator, FourCharCode("VEXA"));
    EXPECT_EQ(back.UniqueIdSeed, 3u);
    ASSERT_EQ(back.Records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Records[i].Data, db.Records[i].Data) << i;
        EXPECT_EQ(back.Records[i].UniqueId, db.Records[i].UniqueId) << i;
        EXPECT_EQ(back.Records[i].Attributes, db.Records[i].Attributes) << i;
    }
    EXPECT_TRUE(back.Records[1].Data.empty());
    // The record of MaxRecordSize comes back whole at 65000 bytes, so that is the size this file
    // format must carry.
    EXPECT_EQ(back.Records[2].Data.size(), 65000u);
}

TEST(PdbDatabase, ApplicationAndSortInformationBlocksSurvive)
{
    TPdbDatabase db = SampleDatabase();
    db.AppInfo = {9, 8, 7, 6};
    db.SortInfo = {5, 4};
    const TPdbDatabase back = ReadPdb(WritePdb(db));
    EXPECT_EQ(back.AppInfo, db.AppInfo);
    EXPECT_EQ(back.SortInfo, db.SortInfo);
    EXPECT_EQ(back.Records[0].Data, db.Records[0].Data);
}

TEST(PdbDatabase, BytesFollowTheStandardBigEndianLayout)
{
    TPdbDatabase db;
    db.Name = "VEXAapp50";
    db.Attributes = dbCopyPrevention;
    db.Version = 2;
    db.Type = FourCharCode("DATA");
    db.Creator = FourCharCode("VEXA");
    TPdbRecord a;
    a.Data = {0xAA, 0xBB};
    a.UniqueId = 0x010203;
    a.Attributes = 0x40;
    db.Records = {a, TPdbRecord {}};
    const std::vector<uint8_t> bytes = WritePdb(db);
    // The size is the 78-byte header, two 8-byte entries, two pad bytes, the two data bytes of the
    // first record and none for the empty one: 98 bytes.
    ASSERT_EQ(bytes.size(), 78u + 2 * 8 + 2 + 2);
    // A std::string built from the raw pointer stops at the first zero byte, so this checks both
    // the name and the zero that ends it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "VEXAapp50");
    // Byte 31 is the last byte of the 32-byte name field and holds a zero.
    EXPECT_EQ(bytes[31], 0);
    EXPECT_EQ(bytes[32], 0x00); // attributes, big-endian
    EXPECT_EQ(bytes[33], 0x40);
    EXPECT_EQ(bytes[34], 0x00); // version
    EXPECT_EQ(bytes[35], 0x02);
    EXPECT_EQ(std::string(bytes.begin() + 60, bytes.begin() + 64), "DATA");
    EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 68), "VEXA");
    EXPECT_EQ(bytes[76], 0x00); // record count
    EXPECT_EQ(bytes[77], 0x02);
    // First entry: offset 96 (header, two entries, two pad bytes), attributes, unique id.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 78, bytes.begin() + 86)),
              (std::vector<uint8_t>{0, 0, 0, 96, 0x40, 1, 2, 3}));
    // Second entry: the empty record at the end of the file.
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 86, bytes.begin() + 90)), (std::vector<uint8_t>{0, 0, 0, 98}));
    EXPECT_EQ(bytes[96], 0xAA);
    EXPECT_EQ(bytes[97], 0xBB);
}

// A damage is a named change made to a copy of a good file, together with the text that the
// reader's error must contain.
struct TDamage {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Apply;
    const char* Reason;
};

TEST(PdbDatabase, DamagedFilesAreRefusedWithTheirReason)
{
    TPdbDatabase db = SampleDatabase();
    // Two records of 10 and 20 bytes put record data at 96 to 125 in a file of 126 bytes; the
    // damaged offsets below fall relative to these bounds.
    db.Records.resize(2);
    db.Records[0].Data.assign(10, 1);
    db.Records[1].Data.assign(20, 2);
    const std::vector<uint8_t> good = WritePdb(db);
    ASSERT_NO_THROW(ReadPdb(good));
    // Record data begins at 78 + 2 * 8 + 2 = 96.
    const std::vector<TDamage> damages = {
        {"empty file", [](auto& b) { b.clear(); }, "shorter than a database header"},
        {"header cut", [](auto& b) { b.resize(77); }, "shorter than a database header"},
        {"name without end", [](auto& b) { std::fill(b.begin(), b.begin() + 32, 'A'); }, "name has no end"},
        {"record count past the end", [](auto& b) { b[76] = 0x10; }, "entries pass the end"},
        {"entries cut", [](auto& b) { b.resize(90); }, "entries pass the end"},
        {"offset inside the header", [](auto& b) { PutBE32(b, 78, 40); }, "inside the header"},
        {"offset past the end", [](auto& b) { PutBE32(b, 86, 100000); }, "past the end"},
        {"offsets out of order", [](auto& b) { PutBE32(b, 78, 110); PutBE32(b, 86, 100); }, "before the record ahead"},
        {"continued record list", [](auto& b) { PutBE32(b, 72, 200); }, "continues in another list"},
        {"application block past the records", [](auto& b) { PutBE32(b, 52, 120); }, "outside the space before"},
        {"sort block inside the header", [](auto& b) { PutBE32(b, 56, 10); }, "outside the space before"},
    };
    // Each damage starts from a fresh copy of good, so the changes never add up.
    for (const TDamage& damage : damages) {
        std::vector<uint8_t> bytes = good;
        damage.Apply(bytes);
        try {
            ReadPdb(bytes);
            ADD_FAILURE() << damage.Name << ": accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(damage.Reason), std::string::npos) << damage.Name << ": " << e.what();
            // rfind with position 0 matches only at the start, so every error must begin with this
            // prefix.
            EXPECT_EQ(std::string(e.what()).rfind("Not a handheld database: ", 0), 0u) << damage.Name;
        }
    }
}

TEST(PdbDatabase, FileLargerThan16MBIsRefusedBeforeItIsRead)
{
    TempDir dir;
    const std::string path = dir.File("huge.pdb");
    {
        const std::vector<uint8_t> bytes = WritePdb(SampleDatabase());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // resize_file pads the file with zeros to one byte over 16 MiB. Both the whole-file load and
    // the header-only load must refuse it by its size, and the message must name the path.
    std::filesystem::resize_file(path, 16 * 1024 * 1024 + 1);
    for (const auto& load : {std::function<void()>([&] { LoadPdbFile(path); }),
                             std::function<void()>([&] { LoadPdbFileHeader(path); })}) {
        try {
            load();
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("is too large to be read (more than 16 MB)"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// When the first record is empty, its offset equals the second's. The last record's length runs
// from its offset to the end of the file, so its four bytes come back.
TEST(PdbDatabase, EqualOffsetsAreEmptyRecordsAndTheLastReachesTheEnd)
{
    TPdbDatabase db = SampleDatabase();
    db.Records.resize(2);
    db.Records[0].Data.clear();
    db.Records[1].Data = {1, 2, 3, 4};
    const TPdbDatabase back = ReadPdb(WritePdb(db));
    EXPECT_TRUE(back.Records[0].Data.empty());
    EXPECT_EQ(back.Records[1].Data, (std::vector<uint8_t>{1, 2, 3, 4}));
}
