#pragma once
// What the development tool and the simulator tell each other in the message
// "VEXAsimIPCmsg" (frame kind 1): WParam selects the meaning, LParam carries
// the value. The file notice is a copy-data frame (kind 2) with dwData 0.

#include <cstdint>

namespace vexa {

enum TSimulatorIpc : int32_t {
    ipcToolPresent = 5,                // tool -> all: LParam = the tool's id
    ipcSimulatorPresent = 6,           // simulator -> all, or -> the tool: LParam = the simulator's id
    ipcGotoChannel = 500,              // simulator -> tool: LParam = a channel id
    ipcTimeMarker = 501,               // simulator -> tool: LParam = a sample number of the replay
    ipcSimulatorClosing = 0x7FFFFFF9,  // simulator -> all: LParam = the simulator's id
    ipcToolClosing = 0x7FFFFFFA,       // tool -> all: LParam = the tool's id
};

inline constexpr const char* ToolPeerRole = "vexadev";
inline constexpr const char* SimulatorPeerRole = "vexasim";
// The copy-data kind of the file notice.
inline constexpr uint32_t FileNoticeDataKind = 0;
// The copy-data kind of a file that a second start of the simulator was given
// on its command line: the running simulator opens it as the user's own (the
// bytes are the file's absolute path, UTF-8).
inline constexpr uint32_t FileOpenDataKind = 1;

} // namespace vexa
