// The handheld database under the sync's link: open for a fetch, create for a
// send, the record caches, the record reads and writes, and the close.

#include "conduit/CondComInterface.h"

#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "model/Codepage.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/Version.h"
#include "platform/handheld/HandheldErrors.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/SyncManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vexa {

namespace {

// Read, write and exclusive access combined; OpenHandheldApp opens every candidate database this
// way, even the ones it closes again at once.
constexpr uint8_t OpenModeReadWrite = eDbRead | eDbWrite | eDbExclusive;
// Where the first name of a module and of a channel lies in its record.
constexpr size_t ModuleNameAt = 6;
constexpr size_t ChannelNameAt = 8;
// The widest name RecordName reads: it stops at the first zero byte, after 16 bytes, or at the
// record's end, whichever comes first.
constexpr size_t NameSlot = 16;

// Offsets count from the start of the whole record, header included. The text is converted from
// ANSI to UTF-8. A record that ends at or before 'at' gives an empty name; a 10-byte record read
// at 8 yields at most 2 characters.
std::string RecordName(const std::vector<uint8_t>& record, size_t at)
{
    if (record.size() <= at)
        return {};
    const auto* begin = reinterpret_cast<const char*>(record.data() + at);
    return AnsiToUtf8(std::string_view(begin, ::strnlen(begin, std::min(NameSlot, record.size() - at))));
}

} // namespace

// Reads the record into buffer_ and keeps its size in readSize_ and its id in lastReadId_, which
// WriteRecord(-1, ...) later uses to rewrite the same record. Returns the sync manager's code when
// the read fails, -1 when the record is larger than buffer_, and 0 otherwise.
int32_t TCondComInterface::ReadRecord(uint16_t index)
{
    TRawRecordInfo record {};
    record.FileHandle = dbHandle_;
    record.RecIndex = index;
    record.BufSize = static_cast<uint32_t>(buffer_.size());
    record.Bytes = buffer_.data();
    if (const int32_t rc = SyncReadRecordByIndex(record))
        return rc;
    // On this path readSize_ and lastReadId_ keep the values of the previous read.
    if (record.RecSize > buffer_.size())
        return -1;
    readSize_ = record.RecSize;
    lastReadId_ = record.RecId;
    return 0;
}

// Writes the first 'size' bytes of buffer_. An index of -1 passes the id of the record last read
// and index 0, so the record is rewritten in place. Any other index passes id 0 and that index.
int32_t TCondComInterface::WriteRecord(int32_t index, uint32_t size)
{
    TRawRecordInfo record {};
    record.FileHandle = dbHandle_;
    record.RecId = index == -1 ? lastReadId_ : 0;
    record.RecIndex = index == -1 ? 0 : static_cast<uint16_t>(index);
    record.Attribs = 0;
    record.CatId = 0;
    record.RecSize = size;
    record.BufSize = static_cast<uint32_t>(buffer_.size());
    record.Bytes = buffer_.data();
    return SyncWriteRec(record);
}

// Returns 0 when the count cannot be read, so callers treat a failed query like an empty database.
uint16_t TCondComInterface::RecordCount()
{
    uint16_t count = 0;
    if (SyncGetDBRecordCount(dbHandle_, count) != 0)
        return 0;
    return count;
}

// A record is a big-endian command word and a big-endian data-length word, followed by the data.
// Each Damaged call throws, so a failing check ends the read. Returns nullopt only for sync errors
// other than -1. Example: bytes 2 and 3 of 0x01 0x02 give a length of 258, which must not exceed
// MaxDataLength and must fit within readSize_.
std::optional<THandheldRecord> TCondComInterface::ReadMessageRecord(uint16_t index)
{
    const int32_t rc = ReadRecord(index);
    if (rc == -1)
        Damaged(index, "the record is longer than " + std::to_string(HandheldRecordBufferSize) + " bytes");
    if (rc != 0)
        return std::nullopt;
    if (readSize_ < RecordHeaderSize)
        Damaged(index, "the record is shorter than " + std::to_string(RecordHeaderSize) + " bytes");
    THandheldRecord record;
    record.Index = index;
    record.Command = static_cast<uint16_t>(buffer_[0] << 8 | buffer_[1]);
    const size_t length = size_t(buffer_[2]) << 8 | buffer_[3];
    if (length > MaxDataLength)
        Damaged(index, "its data length " + std::to_string(length) + " is above " + std::to_string(MaxDataLength));
    if (RecordHeaderSize + length > readSize_)
        Damaged(index, "its data length " + std::to_string(length) + " reaches beyond the record");
    record.Data.assign(buffer_.begin() + RecordHeaderSize,
                       buffer_.begin() + static_cast<ptrdiff_t>(RecordHeaderSize + length));
    return record;
}

// Returns 1 without throwing in three cases: the database cannot be opened, its name lacks the
// ApplicationDbBase prefix, or its header says the conduit made it. Returns 0 once both caches are
// filled. The state reset at the top keeps nothing from a previously opened database.
int32_t TCondComInterface::OpenHandheldApp(const TDbListEntry& entry)
{
    MasterIndex = UnknownMasterType;
    masterMissing_ = false;
    header_ = THandheldAppHeader {};
    moduleCache_.clear();
    channelCache_.clear();
    // The entry's name may fill its array with no terminator, so strnlen bounds it to the array.
    dbName_ = std::string(entry.Name, ::strnlen(entry.Name, sizeof entry.Name));
    uint8_t handle = 0;
    if (SyncOpenDB(dbName_.c_str(), entry.CardNo, handle, OpenModeReadWrite) != 0)
        return 1;
    dbHandle_ = handle;
    dbOpen_ = true;
    // The name is checked only after the open succeeds, so a database with a foreign name is
    // closed again.
    if (dbName_.compare(0, std::strlen(ApplicationDbBase), ApplicationDbBase) != 0) {
        CloseHandheldApp(false, {});
        return 1;
    }
    // Reported as word 6 of the identify reply; CreateHandheldApp sets it to 0 instead.
    applicationPresent_ = 1;
    try {
        if (const int32_t rc = ReadRecord(0))
            throw Exception("failed reading remote info: ", rc);
        // A header record shorter than the header keeps zero bytes in its tail, from the reset
        // above.
        std::copy_n(buffer_.begin(), std::min<size_t>(readSize_, HandheldAppHeaderSize), header_.Bytes.begin());
        if (readSize_ >= RecordHeaderSize && !header_.HasFormatTag()) {
            CloseHandheldApp(false, {});
            LogAddEntry("Please install a newer version of the VEXAdevelop conduit.", slWarning, false);
            throw Exception("Install newer version: ", NewerFormatCode);
        }
        if (readSize_ < HandheldAppHeaderSize)
            Damaged(0, "the header holds " + std::to_string(readSize_) + " bytes instead of " +
                           std::to_string(HandheldAppHeaderSize));
        // Databases this conduit wrote itself (CreateHandheldApp sets this byte) are passed over,
        // not answered from.
        if (header_.Byte(hah::MadeByConduit) != 0) {
            CloseHandheldApp(false, {});
            return 1;
        }
        CacheRecords();
        return 0;
    } catch (...) {
        if (dbOpen_)
            CloseHandheldApp(false, {});
        throw;
    }
}

// Checks that each non-empty section starts after record 0, which is the header, and ends within
// the database before reading any record. Example: a channel section starting at 5 with 10 records
// in a 12-record database gives 15 > 12, so the database counts as damaged. The progress maximum
// is the sum of both counts, and FillCache steps once per record.
void TCondComInterface::CacheRecords()
{
    progress_.SetOperation("Caching...", false);
    const uint16_t moduleCount = header_.Byte(hah::ModuleSectionCount);
    const uint16_t channelCount = header_.Word(hah::ChannelSectionCount);
    progress_.SetProgressMax(moduleCount + channelCount);
    const unsigned records = RecordCount();
    auto checkSection = [&](const char* what, unsigned first, unsigned count) {
        if (count > 0 && (first == 0 || first + count > records))
            Damaged(static_cast<uint16_t>(first), std::string("the ") + what + " section of " +
                                                      std::to_string(count) + " records lies past the " +
                                                      std::to_string(records) + " records of the database");
    };
    checkSection("module", header_.Word(hah::ModuleSectionIndex), moduleCount);
    checkSection("channel", header_.Word(hah::ChannelSectionIndex), channelCount);
    FillCache(moduleCache_, header_.Word(hah::ModuleSectionIndex), moduleCount, ModuleNameAt);
    FillCache(channelCache_, header_.Word(hah::ChannelSectionIndex), channelCount, ChannelNameAt);
}

// Called when a cache is empty; with no database open it leaves both caches empty.
void TCondComInterface::FillCaches()
{
    if (dbOpen_)
        CacheRecords();
}

// Each record is read twice. ReadRecord tells a too-long record, which counts as damage, apart
// from other sync errors, which become a caching exception; ReadMessageRecord then parses the
// record. The raw copy lets RecordName read the name at its offset from the record's start.
void TCondComInterface::FillCache(std::vector<THandheldRecord>& cache, uint16_t first, uint16_t count,
                                  size_t nameAt)
{
    cache.clear();
    for (uint16_t i = 0; i < count; ++i) {
        progress_.StepProgress(1);
        // Called only from CacheRecords, whose section check rejects first + count beyond the
        // record count, so this index does not wrap.
        const auto index = static_cast<uint16_t>(first + i);
        if (const int32_t rc = ReadRecord(index)) {
            if (rc == -1)
                Damaged(index, "the record is longer than " + std::to_string(HandheldRecordBufferSize) + " bytes");
            cache.clear();
            throw Exception("failed caching: ", rc);
        }
        std::optional<THandheldRecord> record = ReadMessageRecord(index);
        if (!record)
            throw Exception("failed caching: ", HhErrNoRecord);
        const std::vector<uint8_t> raw(buffer_.begin(), buffer_.begin() + readSize_);
        if ((record->Command == cmdModule && nameAt == ModuleNameAt) ||
            (record->Command == cmdChannel && nameAt == ChannelNameAt))
            progress_.SetMessage("Caching " + RecordName(raw, nameAt));
        cache.push_back(std::move(*record));
        SyncYieldCycles(1);
    }
}

// Builds a new header and then tries base + number for each number from First to Last. A name that
// already exists, or any lookup answer other than not-found, skips the number. A failed create
// also skips it, and so does a failed header write, which deletes the new database first. The
// first success writes the header as record 0 and leaves the database open, with stored messages
// starting at record 1.
int32_t TCondComInterface::CreateHandheldApp(TCreateDB& create)
{
    header_ = THandheldAppHeader {};
    moduleCache_.clear();
    channelCache_.clear();
    header_.SetByte(hah::Marker, 0xFF);
    header_.SetByte(hah::Marker + 1, 0xFF);
    header_.SetByte(hah::FormatTag, HandheldFormatTag[0]);
    header_.SetByte(hah::FormatTag + 1, HandheldFormatTag[1]);
    // An unknown master, or any index past it, takes the version entry at UnknownMasterType.
    const TVersion& protocol = ExpectedIdpVersions[std::min<size_t>(MasterIndex, UnknownMasterType)];
    header_.SetByte(hah::ProtocolMajor, static_cast<uint8_t>(protocol.Major()));
    header_.SetByte(hah::ProtocolMinor, static_cast<uint8_t>(protocol.Minor()));
    header_.SetByte(hah::MadeByConduit, ConduitMadeMark);
    header_.SetByte(hah::MadeByConduit2, ConduitMadeMark);

    // The base is kept apart because create.Name is overwritten on every try.
    const std::string base(create.Name, ::strnlen(create.Name, sizeof create.Name));
    int32_t answer = 0;
    std::string failedName;
    for (unsigned n = FirstApplicationDbNumber; n <= LastApplicationDbNumber; ++n) {
        std::memset(create.Name, 0, sizeof create.Name);
        // "%2u" pads one-digit numbers with a space, so base "X" with number 5 gives "X 5";
        // snprintf truncates to the name array.
        std::snprintf(create.Name, sizeof create.Name, "%s%2u", base.c_str(), n);
        answer = SyncFindDbByName(0, create.Name, nullptr);
        if (answer != HhErrNotFound)
            continue;
        answer = SyncCreateDB(create);
        if (answer == HhErrExists)
            continue;
        // A damaged or foreign file in the way of this number costs the
        // number, not the send: the next free one is tried.
        if (answer != 0) {
            failedName = create.Name;
            LogCreateFailure(create.Name, answer);
            continue;
        }
        dbHandle_ = create.FileHandle;
        // WriteRecord writes from buffer_, so the header must be copied there first.
        std::copy(header_.Bytes.begin(), header_.Bytes.end(), buffer_.begin());
        answer = WriteRecord(0, HandheldAppHeaderSize);
        if (answer != 0) {
            SyncCloseDB(dbHandle_);
            SyncDeleteDB(create.Name, 0);
            failedName = create.Name;
            LogCreateFailure(create.Name, answer);
            continue;
        }
        dbOpen_ = true;
        dbName_ = create.Name;
        applicationPresent_ = 0;
        nextRecordIndex_ = 1;
        return 0;
    }
    // Every number taken, or the last free one could not be made.
    if (!failedName.empty() && failedName == create.Name)
        throw Exception("failed create DB: " + failedName, answer);
    throw Exception("Too many update applications on handheld: ", answer);
}

// The code is printed as the eight hex digits of its unsigned 32-bit form; -1 prints as FFFFFFFF.
void TCondComInterface::LogCreateFailure(const std::string& dbName, int32_t code)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<uint32_t>(code));
    LogAddEntry("  *" + dbName + ": cannot be made (" + HandheldErrorText(code) + "), the next number is tried "
                    + digits,
                slText, false);
}

// Always empties both caches. With 'rewrite', record 0 is read again to fetch its id, then
// replaced by header_ with the counts NoteStored kept. A database of fewer than 3 records, meaning
// the header and at most one more, is then deleted under 'name', not under dbName_. Returns the
// result of the close, or of the delete.
int32_t TCondComInterface::CloseHandheldApp(bool rewrite, const std::string& name)
{
    moduleCache_.clear();
    channelCache_.clear();
    if (!dbOpen_)
        return 0;
    if (rewrite) {
        int32_t rc = ReadRecord(0);
        const char* failure = "failed getting rinfo: ";
        if (rc == 0) {
            std::copy(header_.Bytes.begin(), header_.Bytes.end(), buffer_.begin());
            rc = WriteRecord(-1, HandheldAppHeaderSize);
            failure = "failed rewriting rinfo: ";
        }
        if (rc != 0) {
            // The database is closed all the same; the caller deletes it.
            SyncCloseDB(dbHandle_);
            dbOpen_ = false;
            throw Exception(failure, rc);
        }
    }
    const uint16_t count = RecordCount();
    int32_t result = SyncCloseDB(dbHandle_);
    dbOpen_ = false;
    // The count is taken before the close because RecordCount needs the open handle.
    if (rewrite && count < 3)
        result = SyncDeleteDB(name.c_str(), 0);
    return result;
}

} // namespace vexa
