/*
 * Reads and writes the handheld database image: a big-endian header, one table entry per record,
 * optional application-information and sort-information blocks, and then the records' bytes.
 * ReadLayout checks the header and the table and keeps the offsets; ReadPdb cuts each block and
 * record from one offset to the next, and WritePdb lays them out again in the same order. The file
 * functions read a whole file, up to MaxImportFileSize, before parsing it, and they build a whole
 * image before saving it.
 */
#include "platform/handheld/PdbDatabase.h"

#include "model/BufReader.h"
#include "model/Exceptions.h"
#include "model/ImportSizeLimit.h"
#include "model/RegularFile.h"
#include "model/SafeSave.h"
#include "model/SystemError.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

// Seconds from 1904-01-01 to 1970-01-01.
constexpr int64_t HandheldEpochOffset = 2082844800;

uint16_t ReadBE16(TBufReader& r)
{
    uint8_t b[2];
    r.ReadBytes(b, 2);
    // The high byte comes first: the bytes 0x01 0x02 give 0x0102, which is 258.
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

uint32_t ReadBE32(TBufReader& r)
{
    uint8_t b[4];
    r.ReadBytes(b, 4);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

void PutBE16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

[[noreturn]] void Damaged(const std::string& reason)
{
    throw EReadError("Not a handheld database: " + reason);
}

// Holds the parsed database together with the raw block offsets and record offsets that ReadPdb
// needs to cut out the bytes.
struct TLayout {
    TPdbDatabase Db;
    uint32_t AppInfoOffset = 0;
    uint32_t SortInfoOffset = 0;
    std::vector<uint32_t> Offsets;
};

TLayout ReadLayout(std::span<const uint8_t> bytes)
{
    if (bytes.size() < PdbHeaderSize)
        Damaged("the file is shorter than a database header");
    TBufReader r(bytes);
    TLayout layout;
    TPdbDatabase& db = layout.Db;
    char name[PdbNameSize];
    r.ReadBytes(name, PdbNameSize);
    size_t nameLength = 0;
    while (nameLength < PdbNameSize && name[nameLength] != 0)
        ++nameLength;
    // A name must end with a zero byte within its field; a field with no zero in it is refused.
    if (nameLength == PdbNameSize)
        Damaged("the database name has no end");
    db.Name.assign(name, nameLength);
    db.Attributes = ReadBE16(r);
    db.Version = ReadBE16(r);
    db.CreationDate = ReadBE32(r);
    db.ModificationDate = ReadBE32(r);
    db.LastBackupDate = ReadBE32(r);
    db.ModificationNumber = ReadBE32(r);
    layout.AppInfoOffset = ReadBE32(r);
    layout.SortInfoOffset = ReadBE32(r);
    db.Type = ReadBE32(r);
    db.Creator = ReadBE32(r);
    db.UniqueIdSeed = ReadBE32(r);
    const uint32_t nextRecordList = ReadBE32(r);
    const uint16_t count = ReadBE16(r);
    // Only a single record list is read, so any link to a further list is refused.
    if (nextRecordList != 0)
        Damaged("the record list continues in another list");
    // The size is worked out in size_t, so 65535 entries cannot overflow it.
    const size_t tableEnd = PdbHeaderSize + size_t(count) * PdbRecordEntrySize;
    if (tableEnd > bytes.size())
        Damaged("the record entries pass the end of the file");
    layout.Offsets.reserve(count);
    db.Records.resize(count);
    uint32_t previous = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t offset = ReadBE32(r);
        uint8_t entry[4];
        r.ReadBytes(entry, 4);
        if (offset < tableEnd)
            Damaged("record " + std::to_string(i) + " lies inside the header");
        if (offset > bytes.size())
            Damaged("record " + std::to_string(i) + " lies past the end of the file");
        // Each offset must lie between the end of the table and the end of the file and must not
        // go down, so every record's length is end minus start and is never negative. Equal
        // offsets give empty records: offsets 100, 100 and 140 in a 200-byte file give records of
        // 0, 40 and 60 bytes.
        if (offset < previous)
            Damaged("record " + std::to_string(i) + " lies before the record ahead of it");
        previous = offset;
        layout.Offsets.push_back(offset);
        db.Records[i].Attributes = entry[0];
        // The first byte of an entry holds the attributes, and the next three form a 24-bit unique
        // id.
        db.Records[i].UniqueId = uint32_t(entry[1]) << 16 | uint32_t(entry[2]) << 8 | entry[3];
    }
    // The info blocks must fit between the end of the table and the first record, or the end of
    // the file when there are no records.
    const uint32_t dataStart = count ? layout.Offsets.front() : static_cast<uint32_t>(bytes.size());
    auto checkBlock = [&](uint32_t offset, const char* what) {
        // An offset of 0 means that the block is absent.
        if (offset != 0 && (offset < tableEnd || offset > dataStart))
            Damaged(std::string("the ") + what + " block lies outside the space before the records");
    };
    checkBlock(layout.AppInfoOffset, "application-information");
    checkBlock(layout.SortInfoOffset, "sort-information");
    // The application-information block ends where the sort-information block begins, so that
    // order is required.
    if (layout.AppInfoOffset && layout.SortInfoOffset && layout.SortInfoOffset < layout.AppInfoOffset)
        Damaged("the sort-information block lies before the application-information block");
    return layout;
}

} // namespace

// The header is still fully checked, entries included, before the records are dropped.
TPdbDatabase ReadPdbHeader(std::span<const uint8_t> bytes)
{
    TPdbDatabase db = ReadLayout(bytes).Db;
    db.Records.clear();
    return db;
}

TPdbDatabase ReadPdb(std::span<const uint8_t> bytes)
{
    TLayout layout = ReadLayout(bytes);
    TPdbDatabase& db = layout.Db;
    const size_t count = layout.Offsets.size();
    const uint32_t dataStart = count ? layout.Offsets.front() : static_cast<uint32_t>(bytes.size());
    // The checks in ReadLayout ensure offset <= end <= file size for every block cut here.
    auto block = [&](uint32_t offset, uint32_t end) {
        return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + end);
    };
    if (layout.AppInfoOffset)
        db.AppInfo = block(layout.AppInfoOffset, layout.SortInfoOffset ? layout.SortInfoOffset : dataStart);
    if (layout.SortInfoOffset)
        db.SortInfo = block(layout.SortInfoOffset, dataStart);
    for (size_t i = 0; i < count; ++i) {
        // The last record runs to the end of the file.
        const uint32_t end = i + 1 < count ? layout.Offsets[i + 1] : static_cast<uint32_t>(bytes.size());
        db.Records[i].Data = block(layout.Offsets[i], end);
    }
    return db;
}

std::vector<uint8_t> WritePdb(const TPdbDatabase& db)
{
    // The record count is a 16-bit field.
    if (db.Records.size() > 0xFFFF)
        throw EWriteError("A handheld database holds at most 65535 records.");
    char name[PdbNameSize] = {};
    // At most PdbNameSize - 1 bytes are copied, so a zero byte always ends the name, as ReadLayout
    // requires; a longer name is cut short.
    db.Name.copy(name, PdbNameSize - 1);
    std::vector<uint8_t> out(name, name + PdbNameSize);
    PutBE16(out, db.Attributes);
    PutBE16(out, db.Version);
    PutBE32(out, db.CreationDate);
    PutBE32(out, db.ModificationDate);
    PutBE32(out, db.LastBackupDate);
    PutBE32(out, db.ModificationNumber);
    const size_t tableEnd = PdbHeaderSize + db.Records.size() * PdbRecordEntrySize;
    // Two pad bytes follow the record entries, as handheld databases have them.
    size_t at = tableEnd + 2;
    // Offsets are worked out ahead of the bytes. For two records, a 10-byte application block and
    // no sort block, the application block starts at tableEnd + 2, the sort offset is 0 and the
    // first record starts at tableEnd + 12.
    const uint32_t appInfoOffset = db.AppInfo.empty() ? 0 : static_cast<uint32_t>(at);
    at += db.AppInfo.size();
    const uint32_t sortInfoOffset = db.SortInfo.empty() ? 0 : static_cast<uint32_t>(at);
    at += db.SortInfo.size();
    PutBE32(out, appInfoOffset);
    PutBE32(out, sortInfoOffset);
    PutBE32(out, db.Type);
    PutBE32(out, db.Creator);
    PutBE32(out, db.UniqueIdSeed);
    // There is no next record list.
    PutBE32(out, 0);
    PutBE16(out, static_cast<uint16_t>(db.Records.size()));
    for (const TPdbRecord& record : db.Records) {
        // Each record's offset must fit in 32 bits.
        if (at > 0xFFFFFFFFu)
            throw EWriteError("The handheld database is too large.");
        PutBE32(out, static_cast<uint32_t>(at));
        out.push_back(record.Attributes);
        out.push_back(static_cast<uint8_t>(record.UniqueId >> 16));
        out.push_back(static_cast<uint8_t>(record.UniqueId >> 8));
        out.push_back(static_cast<uint8_t>(record.UniqueId));
        at += record.Data.size();
    }
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), db.AppInfo.begin(), db.AppInfo.end());
    out.insert(out.end(), db.SortInfo.begin(), db.SortInfo.end());
    for (const TPdbRecord& record : db.Records)
        out.insert(out.end(), record.Data.begin(), record.Data.end());
    return out;
}

namespace {

std::vector<uint8_t> ReadWholeFile(const std::string& fileName)
{
    const int fd = OpenRegularFileForReading(fileName);
    std::vector<uint8_t> bytes;
    uint8_t buffer[64 * 1024];
    for (;;) {
        // The size is checked before each read, so a file of exactly MaxImportFileSize bytes is
        // still taken.
        if (bytes.size() > MaxImportFileSize) {
            ::close(fd);
            throw EFileError(ImportTooLargeText(fileName));
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The error text is taken before close(), which can change errno.
            const std::string reason = LastErrorText();
            ::close(fd);
            throw EReadError(reason);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

} // namespace

TPdbDatabase LoadPdbFile(const std::string& fileName)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    return ReadPdb(bytes);
}

TPdbDatabase LoadPdbFileHeader(const std::string& fileName)
{
    // The whole file is read even when only its header is wanted.
    const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
    return ReadPdbHeader(bytes);
}

void SavePdbFile(const std::string& fileName, const TPdbDatabase& db)
{
    // The whole image is built first, so an EWriteError for too many records, or for a too-large
    // file, comes before the file is touched.
    const std::vector<uint8_t> bytes = WritePdb(db);
    SaveFileSafely(fileName, [&bytes](TFileWriter& w) { w.Write(bytes.data(), bytes.size()); });
}

uint32_t HandheldNow()
{
    const int64_t unixSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The Unix epoch, 0, gives 2082844800 in handheld seconds.
    return static_cast<uint32_t>(unixSeconds + HandheldEpochOffset);
}

} // namespace vexa
