#pragma once
// One sync as the manager runs it: load the plug-in, ask its name, version and
// default action, attach the handheld folder, pass the sync properties (the
// type; every database of the folder with the creator "VEXA") and report the
// progress texts, the log and the result. Nothing is touched before the
// plug-in, its entry points and the folder were all found.

#include "platform/handheld/host/SyncHostOptions.h"

#include <ostream>

namespace vexa {

// The exit status: 0 when the sync's result was 0, 1 for another result and
// when every database file of the handheld folder was left alone and nothing
// was synchronised (a summary line on err says so), 2 when the sync could not
// start (a message on err says why).
int RunSyncHost(const TSyncHostOptions& options, std::ostream& out, std::ostream& err);

// The log file used without --log: $XDG_STATE_HOME/VEXA/vexasync.log
// (default ~/.local/state/VEXA/vexasync.log; without HOME the private runtime
// folder $XDG_RUNTIME_DIR; "" when there is none of them: no log file).
std::string DefaultSyncLogFile();

} // namespace vexa
