/*
 * Turns the command-line arguments into TSyncHostOptions and maps sync types between names and
 * numbers. SyncTypeFromText serves --type, and SyncTypeText is its reverse for output. The parser
 * reads every argument first and checks the combination only afterwards.
 */
#include "platform/handheld/host/SyncHostOptions.h"

#include "platform/handheld/SyncTypes.h"

#include <charconv>
#include <stdexcept>

namespace vexa {

std::optional<int32_t> SyncTypeFromText(const std::string& text)
{
    if (text == "sync")
        return eFast;
    if (text == "fetch")
        return eHHtoPC;
    if (text == "send")
        return ePCtoHH;
    if (text == "nothing")
        return eDoNothing;
    int32_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text must parse as a number. "12x" fails because ptr stops short of end, and "-1"
    // parses but is refused as negative.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < 0)
        return std::nullopt;
    return value;
}

std::string SyncTypeText(int32_t type)
{
    switch (type) {
    case eFast:
        return "sync";
    case eHHtoPC:
        return "fetch";
    case ePCtoHH:
        return "send";
    case eDoNothing:
        return "nothing";
    default:
        return std::to_string(type);
    }
}

TSyncHostOptions ParseSyncHostOptions(const std::vector<std::string>& args)
{
    TSyncHostOptions options;
    bool folderSeen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // value() advances i past the value it returns, so the value is never read again as an
        // option or a folder. An option given as the last argument throws.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--type") {
            const std::string& text = value();
            options.SyncType = SyncTypeFromText(text);
            if (!options.SyncType)
                throw std::invalid_argument("unknown sync type \"" + text + "\"");
        } else if (arg == "--configure") {
            options.Configure = true;
        } else if (arg == "--conduit") {
            options.ConduitFile = value();
        } else if (arg == "--log") {
            options.LogFile = value();
        } else if (arg.starts_with("--")) {
            throw std::invalid_argument("unknown option " + arg);
        } else if (folderSeen) {
            throw std::invalid_argument("only one handheld folder can be synchronised");
        } else {
            options.HandheldFolder = arg;
            folderSeen = true;
        }
    }
    // --help wins over everything, so no other check runs and a wrong combination with it is not
    // reported.
    if (options.Help)
        return options;
    if (options.Configure) {
        // --configure refuses a folder or a --type. --log is accepted with it and stays unused
        // here.
        if (folderSeen || options.SyncType)
            throw std::invalid_argument("--configure takes no sync type and no handheld folder");
        return options;
    }
    // A folder given as an empty argument counts as missing.
    if (!folderSeen || options.HandheldFolder.empty())
        throw std::invalid_argument("the handheld folder is missing");
    return options;
}

} // namespace vexa
