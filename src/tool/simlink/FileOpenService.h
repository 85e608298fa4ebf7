#pragma once
// The tool's file-open service for other programs (the stand-in for its DDE
// server with the topic "System"): a socket named after the program file
// without its extension and "-System" in the peer folder, taking DDE-execute
// frames. Only the user's first running tool holds it.

#include <QString>

namespace vexa {

QString FileOpenServiceName();

} // namespace vexa
