#pragma once
// The command line of vexasync:
//   vexasync [--type sync|fetch|send|nothing|<n>] [--conduit <file>] [--log <file>] <handheld folder>
//   vexasync --configure [--conduit <file>]
//   vexasync --help

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

struct TSyncHostOptions {
    // Print the usage and do nothing else.
    bool Help = false;
    // Show the plug-in's configuration window instead of syncing.
    bool Configure = false;
    // The sync type asked for; none: the stored action, else the plug-in's default action.
    std::optional<int32_t> SyncType;
    // The plug-in; empty: VEXAconduit.so beside the program.
    std::string ConduitFile;
    // The sync log; empty: the default log file.
    std::string LogFile;
    std::string HandheldFolder;
};

inline constexpr const char* SyncHostUsage =
    "usage: vexasync [--type sync|fetch|send|nothing|<n>] [--conduit <file>] [--log <file>] <handheld folder>\n"
    "       vexasync --configure [--conduit <file>]\n"
    "       vexasync --help";

// Parses the arguments after the program name. Raises std::invalid_argument
// with the reason when they are wrong.
TSyncHostOptions ParseSyncHostOptions(const std::vector<std::string>& args);
// "sync" 0, "fetch" 2, "send" 3, "nothing" 6 or a number from 0 on; none for anything else.
std::optional<int32_t> SyncTypeFromText(const std::string& text);
// The name of a type ("sync", "fetch", "send", "nothing"), else its number.
std::string SyncTypeText(int32_t type);

} // namespace vexa
