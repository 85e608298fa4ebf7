#pragma once
// The program properties read once at start-up from "Properties"; the
// properties dialog changes and writes them.

namespace vexa {

struct TToolProperties {
    bool sendWarnings = true;  // "SendWarnings": ask to send unsent changes when closing
    bool vxHints = true;       // "VXHints"
    bool alwaysOnTop = true;   // "AlwaysOnTop": tool windows stay above the main window
    int textMode = 0;          // "TextMode", a byte
};

TToolProperties ReadToolProperties();

// The values the running program uses.
extern TToolProperties ToolProperties;

} // namespace vexa
