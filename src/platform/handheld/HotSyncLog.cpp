#include "platform/handheld/HotSyncLog.h"

#include <cstdio>
#include <ctime>
#include <mutex>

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
            if (std::FILE* file = std::fopen(state.FileName.c_str(), "a")) {
                std::fprintf(file, "%d\t%s\n", static_cast<int>(activity), entry.c_str());
                std::fclose(file);
            }
        }
        echo = state.Echo;
    }
    if (echo)
        echo(entry, activity);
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
