#pragma once
// The conduit's sync entry: what the manager's call of OpenConduit does.

#include "platform/handheld/SyncTypes.h"

#include <cstdint>

namespace vexa {

// Do nothing: logs "VEXAdevelop - sync configured to Do Nothing" and returns 0.
// Otherwise (-1 without a progress callback or properties) reports
// "VEXAdevelop" and "Done" through progress around the sync, logs its start
// and end, and returns the sync's result. No exception leaves it.
int32_t RunConduitSync(TProgressFn progress, const TSyncProperties* properties);

} // namespace vexa
