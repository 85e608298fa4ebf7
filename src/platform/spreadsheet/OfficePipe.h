#pragma once
// The socket an office listens on for a pipe name: "OSL_PIPE_<uid>_<name>" in
// the shared temporary folder, where any local user can make a file of that
// name. Before every connect the link looks at what is there (not following a
// link): only a socket of this user is connected to, and the folder's sticky
// bit keeps such a socket ours until we remove it. Once connected, the
// program at the other end must run as this user too.

#include <string>

namespace vexa::spreadsheet {

enum class TPipeSocketState {
    Absent,  // nothing there yet: no office listens
    Ours,    // a socket of this user
    Foreign, // anything else: never connected to
};

struct TPipeSocketCheck {
    TPipeSocketState State = TPipeSocketState::Absent;
    // For a foreign one: why it is not used, naming the pipe and the file.
    std::string Reason;
};

// The socket file of the pipe in a folder ("/tmp", "/var/tmp").
std::string PipeSocketPath(const std::string& folder, const std::string& pipe);

// What is at the pipe's socket file in the shared temporary folders. A
// foreign file in any of them makes the pipe foreign; otherwise it is ours
// when a socket of ours is there.
TPipeSocketCheck CheckPipeSocket(const std::string& pipe);

// Why a connection of this process to the pipe's socket leads to a program
// of another user (its peer's credentials), or "" when every such connection
// is this user's (or none can be seen).
std::string ForeignPipePeer(const std::string& pipe);

} // namespace vexa::spreadsheet
