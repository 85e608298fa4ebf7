/*
 * Keeps one process-wide session, behind a recursive mutex, over an attached folder and serves the
 * plug-in's database calls from it. HhAttachFolder takes an exclusive flock on the folder and
 * indexes its .pdb files by the name in their header. Open and create calls then hold a whole
 * database in memory under a one-byte handle, and the record reads and writes work on that copy.
 * SyncCloseDB writes the copy back only when it is new or changed, while CloseAll drops open
 * copies unsaved and releases the folder's lock. Every public call except SyncYieldCycles takes
 * the lock first.
 */
#include "platform/handheld/SyncManager.h"

#include "platform/handheld/HandheldErrors.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/PdbDatabase.h"

#include "model/Exceptions.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

// One database held wholly in memory; IsNew and Modified decide whether SyncCloseDB writes it back
// to FileName.
struct TOpenDb {
    std::string FileName;
    bool IsNew = false;
    bool Modified = false;
    TPdbDatabase Db;
};

// FolderFd carries the flock, and -1 means no folder is attached: the calls test it, not Folder.
// Open maps handles 1..255 to databases. ConduitHandle 0 means no conduit is registered;
// NextConduitHandle is not reset by CloseAll, so a handle from an earlier registration never
// matches a later one.
struct TSession {
    std::recursive_mutex Lock;
    std::string Folder;
    int FolderFd = -1;
    // Database name -> its file, for the readable databases of the folder.
    std::map<std::string, std::string> Files;
    std::map<uint8_t, TOpenDb> Open;
    uint32_t ConduitHandle = 0;
    uint32_t NextConduitHandle = 1;
    THhFolderCounts Counts;
};

// A function-local static, built on first use and shared by every call.
TSession& Session()
{
    static TSession session;
    return session;
}

bool HasPdbExtension(const std::string& name)
{
    // Requires at least one character before the extension, so a bare ".pdb" is refused; "a.pdb"
    // (5 characters) passes.
    if (name.size() < 5)
        return false;
    std::string ext = name.substr(name.size() - 4);
    // Only the last four characters are lowercased, so "Memo.PDB" matches too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".pdb";
}

struct TScanned {
    std::string FileName;
    TPdbDatabase Header;
};

// Reason is the text of the exception the header read raised.
struct TDamaged {
    std::string FileName;
    std::string Reason;
};

// The .pdb files of the folder in name order, read as far as their headers.
void ScanFolder(const std::string& folder, std::vector<TScanned>& good, std::vector<TDamaged>& damaged)
{
    std::vector<std::string> names;
    // A folder that cannot be opened yields no names, not an error.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (HasPdbExtension(name))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // Byte-wise file-name order; it also decides which file wins when two share a header name, in
    // IndexFolder and HhListDatabases alike.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        // stat follows symbolic links, so a link to a regular file is read; directories and other
        // entries are skipped.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        try {
            good.push_back({path, LoadPdbFileHeader(path)});
        } catch (const std::exception& e) {
            damaged.push_back({path, e.what()});
        }
    }
}

void IndexFolder(TSession& s)
{
    std::vector<TScanned> good;
    std::vector<TDamaged> damaged;
    ScanFolder(s.Folder, good, damaged);
    s.Files.clear();
    // emplace never overwrites, so for a duplicated database name the first file in name order is
    // kept; damaged files are dropped here without a log entry.
    for (const TScanned& db : good)
        s.Files.emplace(db.Header.Name, db.FileName);
}

TDbListEntry ListEntryOf(const TPdbDatabase& db, uint16_t index)
{
    // Zero-initialised, so the at most 31 characters copied into Name always stay NUL-terminated.
    TDbListEntry entry {};
    entry.CardNo = 0;
    entry.DbFlags = db.Attributes;
    entry.DbType = db.Type;
    db.Name.copy(entry.Name, sizeof entry.Name - 1);
    entry.Creator = db.Creator;
    entry.Version = db.Version;
    entry.ModNumber = db.ModificationNumber;
    entry.Index = index;
    entry.CreateDate = db.CreationDate;
    entry.ModDate = db.ModificationDate;
    entry.BackupDate = db.LastBackupDate;
    entry.RecCount = static_cast<uint32_t>(db.Records.size());
    return entry;
}

void CloseAll(TSession& s)
{
    // Open databases are dropped unsaved.
    s.Open.clear();
    s.ConduitHandle = 0;
    if (s.FolderFd >= 0) {
        ::close(s.FolderFd);
        s.FolderFd = -1;
    }
    s.Folder.clear();
    s.Files.clear();
    s.Counts = {};
}

bool IsOpen(const TSession& s, const std::string& name)
{
    return std::any_of(s.Open.begin(), s.Open.end(), [&name](const auto& pair) { return pair.second.Db.Name == name; });
}

TOpenDb* Find(TSession& s, uint8_t handle)
{
    auto it = s.Open.find(handle);
    return it == s.Open.end() ? nullptr : &it->second;
}

int32_t FreeHandle(const TSession& s, uint8_t& handle)
{
    // Hands out the lowest free handle from 1, so 0 is never used. The counter is unsigned, not
    // uint8_t, because a uint8_t would wrap after 255 and the loop would never end.
    for (unsigned h = 1; h <= 255; ++h) {
        if (!s.Open.contains(static_cast<uint8_t>(h))) {
            handle = static_cast<uint8_t>(h);
            return HhOk;
        }
    }
    return HhErrTooManyOpen;
}

// A name that can be a file name of the folder: 1 to 31 characters, no "/",
// not "." or "..".
bool UsableName(const std::string& name)
{
    return !name.empty() && name.size() < PdbNameSize && name.find('/') == std::string::npos && name != "."
        && name != "..";
}

std::string NameOf(const char* name)
{
    // strnlen stops at 32 bytes, so an unterminated 32-byte name array is read no further; a null
    // pointer gives an empty name.
    return name ? std::string(name, strnlen(name, PdbNameSize)) : std::string();
}

} // namespace

int32_t HhAttachFolder(const std::string& folder)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    // Runs first, so a failed attach leaves no folder attached; in this process the earlier flock
    // is released before the new one is taken.
    CloseAll(s);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return HhErrFolderMissing;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return HhErrFolderMissing;
    // Non-blocking: a folder already locked through another open description fails at once with
    // HhErrFolderInUse.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return HhErrFolderInUse;
    }
    s.FolderFd = fd;
    s.Folder = folder;
    // Trims trailing slashes so that joined paths and the last path component come out right:
    // "/a/b/" becomes "/a/b", while "/" stays.
    while (s.Folder.size() > 1 && s.Folder.back() == '/')
        s.Folder.pop_back();
    IndexFolder(s);
    return HhOk;
}

void HhDetachFolder()
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    CloseAll(s);
}

std::string HhAttachedFolder()
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    return s.Folder;
}

THhFolderCounts HhFolderCounts()
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    return s.Counts;
}

std::vector<TDbListEntry> HhListDatabases(uint32_t creator)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    std::vector<TDbListEntry> list;
    if (s.FolderFd < 0)
        return list;
    std::vector<TScanned> good;
    std::vector<TDamaged> damaged;
    // Rescans the folder on every call instead of using Files, and leaves Files as it is.
    ScanFolder(s.Folder, good, damaged);
    for (const TDamaged& file : damaged)
        LogAddEntry("- File left alone: " + file.FileName + ": " + file.Reason, slWarning, false);
    // Overwritten by each listing, not added up.
    s.Counts.LeftAlone = static_cast<int>(damaged.size());
    std::map<std::string, bool> seen;
    for (const TScanned& db : good) {
        // The name is marked before the creator filter, so a later file with the same name is
        // skipped even when only its creator matches. Index counts listed entries only, so
        // filtered lists still number 0, 1, 2, ...
        if (seen[db.Header.Name])
            continue;
        seen[db.Header.Name] = true;
        if (creator == 0 || db.Header.Creator == creator)
            list.push_back(ListEntryOf(db.Header, static_cast<uint16_t>(list.size())));
    }
    return list;
}

int32_t SyncReadSystemInfo(TSystemInfo& info)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (s.FolderFd < 0)
        return HhErrNoFolder;
    info.RomSoftVersion = 0x01000000;
    if (info.ProductId && info.ProductIdBufSize > 0) {
        // ProductId gets the folder's last path component, cut to fit with its NUL: "/home/u/Hand"
        // gives "Hand", or "Ha" with a 3-byte buffer.
        const size_t slash = s.Folder.find_last_of('/');
        const std::string name = slash == std::string::npos ? s.Folder : s.Folder.substr(slash + 1);
        const size_t n = std::min<size_t>(name.size(), info.ProductIdBufSize - 1);
        std::memcpy(info.ProductId, name.data(), n);
        info.ProductId[n] = 0;
    }
    return HhOk;
}

int32_t SyncRegisterConduit(uint32_t& handle)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (s.FolderFd < 0)
        return HhErrNoFolder;
    // Only one conduit can be registered at a time.
    if (s.ConduitHandle != 0)
        return HhErrAlreadyRegistered;
    s.ConduitHandle = s.NextConduitHandle++;
    handle = s.ConduitHandle;
    return HhOk;
}

int32_t SyncUnRegisterConduit(uint32_t handle)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (handle == 0 || handle != s.ConduitHandle)
        return HhErrNotRegistered;
    s.ConduitHandle = 0;
    return HhOk;
}

int32_t SyncOpenDB(const char* name, int32_t cardNo, uint8_t& handle, uint8_t /*openMode*/)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (s.FolderFd < 0)
        return HhErrNoFolder;
    const std::string dbName = NameOf(name);
    auto it = s.Files.find(dbName);
    // The lookup is an exact match on the indexed header name.
    if (cardNo != 0 || it == s.Files.end())
        return HhErrNotFound;
    // openMode is ignored; this check alone allows one opener per database.
    if (IsOpen(s, dbName))
        return HhErrAlreadyOpen;
    uint8_t h = 0;
    if (const int32_t rc = FreeHandle(s, h))
        return rc;
    TOpenDb db;
    db.FileName = it->second;
    try {
        db.Db = LoadPdbFile(db.FileName);
    } catch (const EReadError&) {
        return HhErrDamaged;
    } catch (const std::exception&) {
        return HhErrFileIo;
    }
    // The file may have changed since indexing; if its header no longer carries the name, the
    // database counts as not found.
    if (db.Db.Name != dbName)
        return HhErrNotFound;
    s.Open.emplace(h, std::move(db));
    handle = h;
    return HhOk;
}

int32_t SyncCreateDB(TCreateDB& create)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (s.FolderFd < 0)
        return HhErrNoFolder;
    const std::string dbName = NameOf(create.Name);
    if (!UsableName(dbName) || create.CardNo != 0)
        return HhErrBadName;
    if (s.Files.contains(dbName) || IsOpen(s, dbName))
        return HhErrExists;
    const std::string fileName = s.Folder + "/" + dbName + ".pdb";
    struct stat st {};
    // lstat refuses any existing entry at that path, including a dangling link or a file whose
    // header carries another name.
    if (::lstat(fileName.c_str(), &st) == 0)
        return HhErrNameTaken;
    uint8_t h = 0;
    if (const int32_t rc = FreeHandle(s, h))
        return rc;
    TOpenDb db;
    db.FileName = fileName;
    // Nothing is written until SyncCloseDB; ModificationNumber starts at 0 and becomes 1 at the
    // first save.
    db.IsNew = true;
    db.Db.Name = dbName;
    db.Db.Attributes = create.Flags;
    db.Db.Version = create.Version;
    db.Db.Type = create.Type;
    db.Db.Creator = create.Creator;
    db.Db.CreationDate = HandheldNow();
    db.Db.ModificationDate = db.Db.CreationDate;
    s.Open.emplace(h, std::move(db));
    create.FileHandle = h;
    return HhOk;
}

int32_t SyncFindDbByName(uint8_t cardNo, const char* name, TDbListEntry* found)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (s.FolderFd < 0)
        return HhErrNoFolder;
    const std::string dbName = NameOf(name);
    if (cardNo != 0)
        return HhErrNotFound;
    // Open databases are searched first, so a database that was created but not yet saved is
    // found, with its in-memory record count.
    for (const auto& [handle, db] : s.Open) {
        if (db.Db.Name == dbName) {
            if (found)
                *found = ListEntryOf(db.Db, 0);
            return HhOk;
        }
    }
    auto it = s.Files.find(dbName);
    if (it == s.Files.end())
        return HhErrNotFound;
    // With found null the call only tests existence, and the file is not read.
    if (found) {
        try {
            *found = ListEntryOf(LoadPdbFileHeader(it->second), 0);
        } catch (const std::exception&) {
            return HhErrDamaged;
        }
    }
    return HhOk;
}

int32_t SyncCloseDB(uint8_t handle)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    TOpenDb* db = Find(s, handle);
    if (!db)
        return HhErrBadHandle;
    int32_t result = HhOk;
    // Both the date and the number change before the save is tried.
    if (db->IsNew || db->Modified) {
        db->Db.ModificationDate = HandheldNow();
        ++db->Db.ModificationNumber;
        try {
            SavePdbFile(db->FileName, db->Db);
            // Adds a newly created database to the index so it can be opened again by name.
            s.Files[db->Db.Name] = db->FileName;
            ++s.Counts.Saved;
        } catch (const std::exception&) {
            result = HhErrFileIo;
        }
    }
    // The handle is released whether or not the save succeeded.
    s.Open.erase(handle);
    return result;
}

int32_t SyncDeleteDB(const char* name, int32_t cardNo)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    if (s.FolderFd < 0)
        return HhErrNoFolder;
    const std::string dbName = NameOf(name);
    // Checked before the index, so a created but unsaved database reports HhErrDatabaseOpen.
    if (IsOpen(s, dbName))
        return HhErrDatabaseOpen;
    auto it = s.Files.find(dbName);
    if (cardNo != 0 || it == s.Files.end())
        return HhErrNotFound;
    // A file that is already gone is just dropped from the index.
    if (::unlink(it->second.c_str()) != 0 && errno != ENOENT)
        return HhErrFileIo;
    s.Files.erase(it);
    return HhOk;
}

int32_t SyncGetDBRecordCount(uint8_t handle, uint16_t& count)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    TOpenDb* db = Find(s, handle);
    if (!db)
        return HhErrBadHandle;
    // SyncWriteRec stops adding records at 0xFFFF, so the count fits in 16 bits.
    count = static_cast<uint16_t>(db->Db.Records.size());
    return HhOk;
}

int32_t SyncReadRecordByIndex(TRawRecordInfo& record)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    TOpenDb* db = Find(s, record.FileHandle);
    if (!db)
        return HhErrBadHandle;
    if (record.RecIndex >= db->Db.Records.size())
        return HhErrNoRecord;
    const TPdbRecord& r = db->Db.Records[record.RecIndex];
    record.RecId = r.UniqueId;
    // Splits the attribute byte: 0x43 gives Attribs 0x40 and CatId 3.
    record.Attribs = r.Attributes & 0xF0;
    record.CatId = r.Attributes & 0x0F;
    // Always the full size, even when the buffer is smaller, so the caller can tell that the copy
    // was cut.
    record.RecSize = static_cast<uint32_t>(r.Data.size());
    // An empty record has no bytes to copy (and no buffer of its own).
    if (record.Bytes && !r.Data.empty())
        std::memcpy(record.Bytes, r.Data.data(), std::min<size_t>(r.Data.size(), record.BufSize));
    return HhOk;
}

int32_t SyncWriteRec(TRawRecordInfo& record)
{
    TSession& s = Session();
    std::lock_guard guard(s.Lock);
    TOpenDb* db = Find(s, record.FileHandle);
    if (!db)
        return HhErrBadHandle;
    if (record.RecSize > MaxRecordSize)
        return HhErrRecordTooLarge;
    if (record.RecSize > 0 && !record.Bytes)
        return HhErrBadArgument;
    // Attribs 0x40 with CatId 3 gives 0x43; a CatId above 15 keeps only its low four bits.
    const uint8_t attributes = static_cast<uint8_t>((record.Attribs & 0xF0) | (record.CatId & 0x0F));
    // With RecSize 0 and Bytes null the range runs from null to null and gives an empty record.
    std::vector<uint8_t> data(record.Bytes, record.Bytes + record.RecSize);
    auto& records = db->Db.Records;
    if (record.RecId == 0) {
        if (records.size() >= 0xFFFF)
            return HhErrBadArgument;
        TPdbRecord r;
        r.Attributes = attributes;
        // The seed advances modulo 2^24 and skips 0, because RecId 0 asks for a new record:
        // 0xFFFFFF wraps to 0 and then goes on to 1.
        do {
            db->Db.UniqueIdSeed = (db->Db.UniqueIdSeed + 1) & 0xFFFFFF;
        } while (db->Db.UniqueIdSeed == 0);
        r.UniqueId = db->Db.UniqueIdSeed;
        r.Data = std::move(data);
        // A RecIndex past the end appends the record.
        const size_t at = std::min<size_t>(record.RecIndex, records.size());
        records.insert(records.begin() + static_cast<ptrdiff_t>(at), std::move(r));
        record.RecId = db->Db.UniqueIdSeed;
    } else {
        // An existing record is found by its id and keeps its position; RecIndex is ignored in
        // this case.
        auto it = std::find_if(records.begin(), records.end(),
                               [&record](const TPdbRecord& r) { return r.UniqueId == record.RecId; });
        if (it == records.end())
            return HhErrNoRecord;
        it->Attributes = attributes;
        it->Data = std::move(data);
    }
    db->Modified = true;
    return HhOk;
}

int32_t SyncYieldCycles(uint16_t /*maxMilliseconds*/)
{
    // Takes no lock, ignores the time limit, and runs events only when a Qt application exists.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return HhOk;
}

} // namespace vexa
