#pragma once
// TSynchronizer: one sync of the handheld with the desktop folders "To Palm"
// and "From Palm" under the target folder. Made, performed and freed by the
// conduit's entry point for every sync.

#include "link/CommProgress.h"
#include "platform/handheld/SyncTypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSettings;

namespace vexa {

class TApplInfo;
class TCondComInterface;
class TSyncAppCodes;
class TErrorLog;
class TomKT;

// Result codes of a sync.
inline constexpr int32_t SyncErrUnknownType = 4371;
inline constexpr int32_t SyncErrNoMemory = 4354;

// The handheld databases the conduit writes.
inline constexpr const char* SystemSoftwareDbBase = "VEXAomKT";
inline constexpr unsigned SystemSoftwareDbCount = 6;
inline constexpr uint16_t SystemSoftwareDbVersion = 1;
// The first record of a system-software database holds the update file's header.
inline constexpr size_t SystemSoftwareHeaderRecordSize = 266;
inline constexpr size_t SystemSoftwareChunkSize = 65000;

class TSynchronizer {
public:
    using TProgressFactory = std::function<std::unique_ptr<TCommProgress>()>;

    // Copies the properties (and their database list); not registered yet.
    TSynchronizer(const TSyncProperties& properties, TProgressFactory makeProgress);
    // Unregisters while still registered.
    ~TSynchronizer();
    TSynchronizer(const TSynchronizer&) = delete;
    TSynchronizer& operator=(const TSynchronizer&) = delete;

    // The sync manager's registration.
    int32_t Register();
    // 0 when not registered; else the result of the manager's unregistration.
    int32_t Unregister(int32_t failed);

    // The whole sync; 0 for success. Every failure is logged and its code ORed
    // into the result; the objects of the sync are freed and the conduit
    // unregistered in every case.
    int32_t Perform();

    // The current remote database := entry index of the properties' list: 0,
    // or 4354 when the properties hold no such entry.
    int32_t FillRemoteDbEntry(int32_t index);

    // The current remote database to desktop files in "From Palm": an
    // application database that the handheld program filled is read through
    // the responder and written, by the format flags, as base + ".idt",
    // ".ide", ".txt", ".errors.txt" and ".events.txt" (bit 5: the log's date
    // span in the text files' names, "/" of the date made "-"). Databases not
    // to fetch give 0 silently. A failure is logged with the database's file
    // name (activity -1) and its code returned (-1 without one); nothing is
    // written for a database whose application could not be read.
    int32_t FetchFromHandheld();

    // The current application may go to the handheld: the check finds no
    // error, at most 350 channels, at most 48 current and PWM outputs, and
    // with a GJA module a master cycle time of 50 to 75 ms.
    bool CheckBeforeSend();

    // Delivers one application file (.idt) of folder as a new database
    // "VEXAapp50" .. "VEXAapp60" (the first free): the tool's send runs
    // against the responder, which stores every message as a record. On
    // success the file becomes "<name>.sent". A failure is logged with its
    // code (activity 22), the database made for it is deleted (an existing one
    // is never touched) and the file keeps its name; the code is returned.
    int32_t SendApplication(const std::string& folder, const std::string& fileName);

    // Delivers one update file (.ido) of folder (ending in "/") as a new
    // system-software database "VEXAomKT n" (n = 0 .. 5, the first free):
    // record 0 the file's 266-byte header, then the rest in records of 65000
    // bytes, the last one the remainder (empty when there is none). On success
    // the file becomes "<name>.sent" after the database closed. A failure is
    // logged with its code (activity 22), a database made for it is deleted and
    // the file keeps its name; its code is returned (-1 when it has none).
    int32_t SendSystemSoftware(const std::string& folder, const std::string& fileName);

    // Renames the delivered file to path + ".sent", replacing an older one in
    // one step; a failure is logged and the file keeps its name.
    static void MarkSent(const std::string& path);

    // The creator values read by Perform.
    uint32_t FormatFlags() const { return formatFlags_; }
    const std::string& TargetDir() const { return targetDir_; }
    // The databases of the properties.
    const std::vector<TDbListEntry>& RemoteDatabases() const { return remoteDbs_; }

private:
    void ReadCreatorValues();
    void LogMissingDesktopFolders();
    // false when a database entry could not be had (its code is the result).
    bool FetchFiles(int32_t& result);
    int32_t SendFiles();
    int32_t LogFetchFailure(const std::exception& e, int32_t code);
    std::string ToHandheldFolder() const;
    std::string FromHandheldFolder() const;

    TSyncProperties properties_ {};
    std::vector<TDbListEntry> remoteDbs_;
    TProgressFactory makeProgress_;
    uint32_t conduitHandle_ = 0;
    uint32_t formatFlags_ = 1;
    std::string targetDir_;
    std::unique_ptr<TCommProgress> progress_;
    std::unique_ptr<TomKT> omKT_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<TSyncAppCodes> appCodes_;
    std::unique_ptr<TCondComInterface> link_;
    std::unique_ptr<TApplInfo> appl_;
    std::unique_ptr<TErrorLog> errorLog_;
    TDbListEntry current_ {};
};

} // namespace vexa
