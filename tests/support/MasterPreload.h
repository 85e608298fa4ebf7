#pragma once
// A master that already holds an application: the application file is sent,
// as the tool sends it, to an emulator on an in-process fake line that keeps
// its stores in a whole master, which can then teach another emulator (for
// example the one on a pseudo-terminal). Needs a Qt application object.

#include "MasterWholeApplication.h"

#include <string>

namespace vexa {
class TApplInfo;
}

namespace vexa::test {

// The master takes the file's master type and holds the application after the
// send; raises what the read or the send raises.
void PreloadMaster(const std::string& applicationFile, TWholeMaster& master);
// The same for an application in memory (which the send marks sent).
void PreloadMaster(TApplInfo& appl, TWholeMaster& master);

} // namespace vexa::test
