#include "platform/handheld/HotSyncLog.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {

namespace {

struct TLogState {
    std::mutex Lock;
    std::string FileName;
    std::function<void(const std::string&, int32_t)> Echo;
};

TLogState& State()
{
    static TLogState state;
    return state;
}

std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

void LogAddEntry(const std::string& text, int32_t activity, bool timeStamp)
{
    const std::string entry = timeStamp ? text + LocalTimeText() : text;
    TLogState& state = State();
    std::function<void(const std::string&, int32_t)> echo;
    {
        std::lock_guard guard(state.Lock);
        if (!state.FileName.empty()) {
            if (std::FILE* file = OpenSyncLogForAppend(state.FileName)) {
                std::fprintf(file, "%d\t%s\n", static_cast<int>(activity), entry.c_str());
                std::fclose(file);
            }
        }
        echo = state.Echo;
    }
    if (echo)
        echo(entry, activity);
}

std::FILE* OpenSyncLogForAppend(const std::string& fileName)
{
    // A symbolic link planted at the log's name is never followed, and the
    // open never waits: a FIFO or a device there would hold the sync for
    // ever. Only a regular file is written to.
    const int fd =
        ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // Writes to the regular file wait as usual.
    ::fcntl(fd, F_SETFL, O_APPEND);
    std::FILE* file = ::fdopen(fd, "a");
    if (!file)
        ::close(fd);
    return file;
}

void SetSyncLogFile(const std::string& fileName)
{
    std::lock_guard guard(State().Lock);
    State().FileName = fileName;
}

std::string SyncLogFile()
{
    std::lock_guard guard(State().Lock);
    return State().FileName;
}

void SetSyncLogEcho(std::function<void(const std::string& text, int32_t activity)> echo)
{
    std::lock_guard guard(State().Lock);
    State().Echo = std::move(echo);
}

} // namespace vexa
