#include "platform/handheld/host/SyncHost.h"

#include "platform/handheld/FourCharCode.h"
#include "platform/handheld/HandheldErrors.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/SyncManager.h"
#include "platform/handheld/SyncTypes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <iomanip>
#include <sstream>

namespace vexa {

namespace {

using TOpenConduit = int32_t (*)(TProgressFn, TSyncProperties*);
using TGetConduitName = int32_t (*)(char*, uint32_t);
using TGetConduitInfo = int32_t (*)(int32_t, void*, void*, uint32_t*);
using TGetConduitVersion = uint32_t (*)();

constexpr const char* ConduitFileName = "VEXAconduit.so";

std::ostream* ProgressStream = nullptr;

int32_t PrintProgress(const char* text)
{
    if (ProgressStream && text)
        *ProgressStream << "Progress: " << text << std::endl;
    return 0;
}

// VEXAconduit.so beside the program, else in the build tree's plug-in folder.
std::string DefaultConduitFile()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ConduitFileName;
    const std::filesystem::path beside = self.parent_path() / ConduitFileName;
    if (std::filesystem::exists(beside, ec))
        return beside.string();
    const std::filesystem::path buildTree = self.parent_path().parent_path() / "VEXAconduit" / ConduitFileName;
    if (std::filesystem::exists(buildTree, ec))
        return buildTree.string();
    return beside.string();
}

std::string VersionText(uint32_t version)
{
    std::ostringstream text;
    text << ((version >> 8) & 0xFF) << "." << std::setw(2) << std::setfill('0') << (version & 0xFF);
    return text.str();
}

// The plug-in stays mapped to the end of the process (it may leave Qt state behind).
class TLoadedLibrary {
public:
    explicit TLoadedLibrary(const std::string& file) : handle_(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}
    ~TLoadedLibrary()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    TLoadedLibrary(const TLoadedLibrary&) = delete;
    TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;
    void* Handle() const { return handle_; }

private:
    void* handle_;
};

} // namespace

std::string DefaultSyncLogFile()
{
    std::string state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        state = std::string(home) + "/.local/state";
    else
        state = "/tmp";
    return state + "/VEXA/vexasync.log";
}

int RunSyncHost(const TSyncHostOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string conduitFile = options.ConduitFile.empty() ? DefaultConduitFile() : options.ConduitFile;
    TLoadedLibrary library(conduitFile);
    if (!library.Handle()) {
        const char* reason = ::dlerror();
        err << "vexasync: cannot load the plug-in " << conduitFile << ": " << (reason ? reason : "unknown reason")
            << std::endl;
        return 2;
    }
    auto symbol = [&](const char* name) -> void* {
        void* address = ::dlsym(library.Handle(), name);
        if (!address)
            err << "vexasync: the plug-in " << conduitFile << " has no entry point " << name << std::endl;
        return address;
    };
    auto openConduit = reinterpret_cast<TOpenConduit>(symbol("OpenConduit"));
    auto getName = reinterpret_cast<TGetConduitName>(symbol("GetConduitName"));
    auto getInfo = reinterpret_cast<TGetConduitInfo>(symbol("GetConduitInfo"));
    auto getVersion = reinterpret_cast<TGetConduitVersion>(symbol("GetConduitVersion"));
    if (!openConduit || !getName || !getInfo || !getVersion)
        return 2;

    std::error_code ec;
    if (!std::filesystem::is_directory(options.HandheldFolder, ec)) {
        err << "vexasync: the handheld folder " << options.HandheldFolder << " does not exist" << std::endl;
        return 2;
    }

    char name[64] = {};
    getName(name, sizeof name);
    int32_t defaultAction = eDoNothing;
    uint32_t size = sizeof defaultAction;
    if (getInfo(2, nullptr, &defaultAction, &size) != 0)
        defaultAction = eDoNothing;
    out << "Conduit: " << name << ", version " << VersionText(getVersion()) << ", default action " << defaultAction
        << std::endl;

    const int32_t attached = HhAttachFolder(options.HandheldFolder);
    if (attached != HhOk) {
        err << "vexasync: the handheld folder " << options.HandheldFolder << " cannot be synchronised: "
            << HandheldErrorText(attached) << std::endl;
        return 2;
    }

    const std::string logFile = options.LogFile.empty() ? DefaultSyncLogFile() : options.LogFile;
    std::filesystem::create_directories(std::filesystem::path(logFile).parent_path(), ec);
    if (std::FILE* probe = std::fopen(logFile.c_str(), "a"))
        std::fclose(probe);
    else
        err << "vexasync: the log file " << logFile << " cannot be written: " << std::strerror(errno)
            << " (the log is shown here only)" << std::endl;
    SetSyncLogFile(logFile);
    SetSyncLogEcho([&out](const std::string& text, int32_t) { out << text << std::endl; });

    std::vector<TDbListEntry> databases = HhListDatabases(FourCharCode("VEXA"));
    TSyncProperties properties {};
    properties.SyncType = options.SyncType.value_or(defaultAction);
    properties.RemoteCount = static_cast<int32_t>(databases.size());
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
    SetSyncLogEcho({});
    HhDetachFolder();

    std::ostringstream hex;
    hex << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << static_cast<uint32_t>(result);
    out << "Result: " << result << " (" << hex.str() << ")" << std::endl;
    out << "Log: " << logFile << std::endl;
    return result == 0 ? 0 : 1;
}

} // namespace vexa
