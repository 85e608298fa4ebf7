/*
 * Runs one sync against a loaded plug-in and turns its outcome into an exit status. It checks the
 * library, its four entry points and the handheld folder, attaches the folder, and sets up a log
 * file. Only then does it fill TSyncProperties from the options, the stored action and the
 * databases listed with the creator "VEXA". OpenConduit gets PrintProgress as its progress
 * callback. Afterwards a used-up next-sync-only choice is saved back and the folder counts are
 * read before the folder is detached.
 */
#include "platform/handheld/host/SyncHost.h"

#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/HandheldErrors.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/SyncManager.h"
#include "platform/handheld/SyncTypes.h"
#include "platform/handheld/host/ConduitLibrary.h"
#include "platform/handheld/host/SyncActionStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

// Points at the run's output only while openConduit runs. Outside that window it is null, so a
// progress call arriving then prints nothing.
std::ostream* ProgressStream = nullptr;

int32_t PrintProgress(const char* text)
{
    if (ProgressStream && text)
        *ProgressStream << "Progress: " << text << std::endl;
    return 0;
}

std::string VersionText(uint32_t version)
{
    std::ostringstream text;
    // The high byte becomes the major part and the low byte two zero-padded digits, so 0x0102
    // prints as "1.02".
    text << ((version >> 8) & 0xFF) << "." << std::setw(2) << std::setfill('0') << (version & 0xFF);
    return text.str();
}

} // namespace

namespace {

// The runtime folder that only this user can reach, or "" when there is none.
std::string PrivateRuntimeFolder()
{
    // Needs an absolute path. lstat must then show a real folder, not a link, owned by the real
    // user with no group or other permission bits.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime != '/')
        return {};
    struct stat info {};
    if (::lstat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 077) != 0)
        return {};
    return runtime;
}

// Why the log file could not be opened: what is at its name when that is no
// regular file, else the system's text.
std::string LogFileFailureText(const std::string& fileName, int error)
{
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is reported as a link even when its
    // target is a regular file.
    if (::lstat(fileName.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode))
            return "it is a symbolic link";
        if (!S_ISREG(info.st_mode))
            return "it is no regular file";
    }
    return std::strerror(error);
}

} // namespace

std::string DefaultSyncLogFile()
{
    std::string state;
    // Relative values are skipped, so the order is an absolute XDG_STATE_HOME, then HOME, then the
    // private runtime folder.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        state = std::string(home) + "/.local/state";
    else
        state = PrivateRuntimeFolder();
    return state.empty() ? std::string() : state + "/VEXA/vexasync.log";
}

int RunSyncHost(const TSyncHostOptions& options, std::ostream& out, std::ostream& err)
{
    TConduitLibrary library(options.ConduitFile, err);
    if (!library.Loaded())
        return 2;
    auto openConduit = reinterpret_cast<TOpenConduit>(library.EntryPoint("OpenConduit"));
    auto getName = reinterpret_cast<TGetConduitName>(library.EntryPoint("GetConduitName"));
    auto getInfo = reinterpret_cast<TGetConduitInfo>(library.EntryPoint("GetConduitInfo"));
    auto getVersion = reinterpret_cast<TGetConduitVersion>(library.EntryPoint("GetConduitVersion"));
    // All four entry points must resolve before the folder is checked or attached, so a partial
    // plug-in changes nothing.
    if (!openConduit || !getName || !getInfo || !getVersion)
        return 2;

    std::error_code ec;
    if (!std::filesystem::is_directory(options.HandheldFolder, ec)) {
        err << "vexasync: the handheld folder " << options.HandheldFolder << " does not exist" << std::endl;
        return 2;
    }

    char name[64] = {};
    // The buffer was zeroed and the call is given its size, 64.
    getName(name, sizeof name);
    const int32_t defaultAction = library.DefaultAction(getInfo);
    out << "Conduit: " << name << ", version " << VersionText(getVersion()) << ", default action " << defaultAction
        << std::endl;

    // Attaching must come before HhListDatabases and HhFolderCounts. The later HhDetachFolder is
    // reached only when this succeeded.
    const int32_t attached = HhAttachFolder(options.HandheldFolder);
    if (attached != HhOk) {
        err << "vexasync: the handheld folder " << options.HandheldFolder << " cannot be synchronised: "
            << HandheldErrorText(attached) << std::endl;
        return 2;
    }

    std::string logFile = options.LogFile.empty() ? DefaultSyncLogFile() : options.LogFile;
    if (logFile.empty()) {
        err << "vexasync: neither HOME nor a private runtime folder (XDG_RUNTIME_DIR) is set, so no log file is "
               "written (the log is shown here only)"
            << std::endl;
    } else {
        // The folder is made only for the default log path; a path given with --log must already
        // have its folder.
        if (options.LogFile.empty())
            std::filesystem::create_directories(std::filesystem::path(logFile).parent_path(), ec);
        // Opening and closing once checks that the file can be appended to before the sync starts.
        // On failure the name is cleared, so the run goes on with an empty log file name.
        if (std::FILE* probe = OpenSyncLogForAppend(logFile)) {
            std::fclose(probe);
        } else {
            err << "vexasync: the log file " << logFile << " cannot be written: " << LogFileFailureText(logFile, errno)
                << " (the log is shown here only)" << std::endl;
            logFile.clear();
        }
    }
    SetSyncLogFile(logFile);
    // The echo captures out by reference, so it is cleared before this function returns.
    SetSyncLogEcho([&out](const std::string& text, int32_t) { out << text << std::endl; });

    std::vector<TDbListEntry> databases = HhListDatabases(FourCharCode("VEXA"));
    TSyncProperties properties {};
    // Without a type asked for, the action stored by the configuration; a
    // type for the next sync only is used up by this sync.
    const std::optional<TSyncAction> stored = options.SyncType ? std::nullopt : LoadSyncAction();
    // For example --type fetch gives 2 and the store is not read. Without --type, a stored {0, 6,
    // 2} gives 6, and with nothing stored the plug-in's default action is used.
    properties.SyncType = options.SyncType.value_or(stored ? TypeOfNextSync(*stored) : defaultAction);
    out << "Sync type: " << SyncTypeText(properties.SyncType) << std::endl;
    properties.RemoteCount = static_cast<int32_t>(databases.size());
    // An empty list is passed as a null pointer with a count of 0.
    properties.RemoteDbList = databases.empty() ? nullptr : databases.data();
    properties.CardNo = 0;
    properties.Creator = FourCharCode("VEXA");
    properties.DbType = FourCharCode("DATA");
    if (const char* user = std::getenv("USER"))
        std::strncpy(properties.UserName, user, sizeof properties.UserName - 1);
    std::strncpy(properties.PathName, options.HandheldFolder.c_str(), sizeof properties.PathName - 1);

    ProgressStream = &out;
    const int32_t result = openConduit(PrintProgress, &properties);
    ProgressStream = nullptr;
    // stored is set only when no --type was given. It is rewritten only when AfterSync changes it,
    // which is a kind-2 choice, whatever the sync's result.
    if (stored && AfterSync(*stored) != *stored && !SaveSyncAction(AfterSync(*stored)))
        err << "vexasync: the sync action cannot be stored" << std::endl;
    SetSyncLogEcho({});
    // Handheld files that were all refused, with nothing else to do, are no
    // success: a script must see that nothing was synchronised.
    const THhFolderCounts counts = HhFolderCounts();
    // For example 3 files left alone, no database listed and none saved makes allRefused true and
    // the exit status 1.
    const bool allRefused = counts.LeftAlone > 0 && databases.empty() && counts.Saved == 0;
    HhDetachFolder();

    std::ostringstream hex;
    // The result is printed as unsigned hex, so -1 shows as FFFFFFFF.
    hex << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << static_cast<uint32_t>(result);
    out << "Result: " << result << " (" << hex.str() << ")" << std::endl;
    if (!logFile.empty())
        out << "Log: " << logFile << std::endl;
    if (allRefused) {
        err << "vexasync: nothing was synchronised: the " << counts.LeftAlone << " database file"
            << (counts.LeftAlone == 1 ? " of the handheld folder was" : "s of the handheld folder were")
            << " left alone (see the \"File left alone\" lines)" << std::endl;
        return 1;
    }
    return result == 0 ? 0 : 1;
}

} // namespace vexa
