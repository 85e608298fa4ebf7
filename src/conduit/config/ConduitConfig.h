#pragma once
// The conduit's configuration entry: what the manager's call of CfgConduit
// does.

#include <cstdint>

namespace vexa {

// The checks of the call (CheckConfigCall); when they pass, the window
// "Change HotSync Action" shows the record's action and the conduit's creator
// values ("asErrorLog", a stored 0 read as 1; "TargetDir"). OK writes the
// chosen type and the choice kind into the record; OK and Cancel alike store
// the desktop-format flags and, when one is chosen, the target folder.
// Returns 0 or the failing check's code; no exception leaves it.
int32_t RunConduitConfig(int32_t cfgType, void* record, uint32_t* size);

} // namespace vexa
