#pragma once
// What the development tool's command line asks for. "/send" (exactly so, in
// lower case) followed by a file name opens the file, sends it and ends the
// program; any other arguments name a file to open. A file name that holds blanks
// arrives split into several arguments and is joined again with single blanks.

#include <string>
#include <vector>

namespace vexa {

enum class TCommandLineAction { None, OpenFile, SendFile };

struct TCommandLineRequest {
    TCommandLineAction action = TCommandLineAction::None;
    std::string fileName;

    friend bool operator==(const TCommandLineRequest&, const TCommandLineRequest&) = default;
};

inline constexpr const char* SendSwitch = "/send";

// arguments: the command line without the program's own name.
TCommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments);

// True for a system-software update file (".ido", any letter case): opening it
// already transfers it, so a "/send" of such a file starts no application send.
bool IsUpdateFileName(const std::string& fileName);

// The line on standard error after a "/send" that did not end OK: the
// update, or the application, was not sent.
const char* NotSentNotice(const TCommandLineRequest& request);

// True while the tool runs a "/send" command line.
extern bool CommandLineSend;

} // namespace vexa
