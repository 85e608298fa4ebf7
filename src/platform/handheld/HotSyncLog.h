#pragma once
// The sync log: every entry keeps its activity (19 sync started, 20 sync ended,
// 21 sync failed, 22 error line, -1 any other line). Entries are appended to
// the log file, one line each: the activity, a tab and the text; the text of an
// entry with a time stamp ends with the local date and time. The host also
// shows them on its terminal.

#include "platform/handheld/HandheldExport.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace vexa {

inline constexpr int32_t slSyncStarted = 19;
inline constexpr int32_t slSyncFinished = 20;
inline constexpr int32_t slSyncAborted = 21;
inline constexpr int32_t slWarning = 22;
inline constexpr int32_t slText = -1;

// Adds one entry. Texts are UTF-8.
VEXA_HANDHELD_API void LogAddEntry(const std::string& text, int32_t activity, bool timeStamp);

// The file that entries are appended to (empty: none). A file that cannot be
// written loses nothing else: the entries still reach the echo.
VEXA_HANDHELD_API void SetSyncLogFile(const std::string& fileName);
VEXA_HANDHELD_API std::string SyncLogFile();
// Opens the log file for appending (created with the usual mode), not through
// a symbolic link and without waiting; only a regular file is taken (anything
// else gives EINVAL); nullptr with errno set when it cannot.
VEXA_HANDHELD_API std::FILE* OpenSyncLogForAppend(const std::string& fileName);
// Called with every entry as it is added (the host prints it); empty: none.
VEXA_HANDHELD_API void SetSyncLogEcho(std::function<void(const std::string& text, int32_t activity)> echo);

} // namespace vexa
