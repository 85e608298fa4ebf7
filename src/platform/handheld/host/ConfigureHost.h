#pragma once
// The manager's side of configuring the plug-in: the configuration record is
// built from the stored sync action, the plug-in's configuration call shows
// its window, and the action chosen with OK is stored.

#include "platform/handheld/host/SyncHostOptions.h"

#include <ostream>

namespace vexa {

// The exit status: 0 after OK or Cancel, 1 when the plug-in's call failed
// (its result is printed on err) or the choice cannot be stored, 2 when the
// plug-in or its entry points are missing or no window can be shown (no
// desktop session).
int RunConfigureHost(const TSyncHostOptions& options, std::ostream& out, std::ostream& err);

} // namespace vexa
