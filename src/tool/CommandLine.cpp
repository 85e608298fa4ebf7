/*
 * Turns the tool's arguments into a request: "/send" with a file name asks to send that file, and
 * any other arguments name a file to open. It also recognises update files by their extension.
 */
#include "tool/CommandLine.h"

#include "model/Utf8Text.h"

#include <cstddef>

namespace vexa {

bool CommandLineSend = false;

namespace {

// Joins the arguments from index first with single blanks. Example: {"/send", "My", "App.vxa"}
// from 1 gives "My App.vxa".
std::string JoinFrom(const std::vector<std::string>& arguments, size_t first)
{
    std::string joined;
    for (size_t i = first; i < arguments.size(); ++i) {
        if (i > first)
            joined += ' ';
        joined += arguments[i];
    }
    return joined;
}

} // namespace

TCommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return {};
    if (arguments.front() == SendSwitch) {
        // "/send" with no file name asks for nothing.
        if (arguments.size() == 1)
            return {};
        return {TCommandLineAction::SendFile, JoinFrom(arguments, 1)};
    }
    // Any other first argument is part of the name, so "/SEND x" opens a file named "/SEND x".
    return {TCommandLineAction::OpenFile, JoinFrom(arguments, 0)};
}

const char* NotSentNotice(const TCommandLineRequest& request)
{
    return IsUpdateFileName(request.fileName) ? "VEXAdevelop: the update was not sent to the master module."
                                              : "VEXAdevelop: the application was not sent to the master module.";
}

bool IsUpdateFileName(const std::string& fileName)
{
    constexpr std::string_view extension = ".ido";
    // The length check comes before substr, so a name shorter than the extension simply gives
    // false. "a.IDO" matches.
    return fileName.size() >= extension.size() &&
           SameTextIgnoringCase(std::string_view(fileName).substr(fileName.size() - extension.size()), extension);
}

} // namespace vexa
