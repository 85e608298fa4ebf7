#pragma once
// The three-step update of a module's system software from a checked update
// file: the application held by the master is read and kept in the backup file,
// the system software is downloaded in boot mode, and the kept application is
// sent back. Runs inside the progress display.

#include <string>

namespace vexa {

class TComInterface;
class TCommProgress;
class TomKT;

struct TUpdateLocations {
    // Where the master's application is kept across the update.
    std::string BackupFileName;
    // The folder of the boot-code files.
    std::string BootCodeFolder;
};

// Runs the update of omkt (nothing when its header is not loaded). Everything
// the tool can check (records, module type, boot code) is checked before
// anything is sent. Raises EOperationCancelled when the user declines or
// aborts (an abort ends it at the next boundary: no further request, step or
// question, and none before the restart prompt leaves the master as it was),
// EIdError for a master of another type, and the download's failures;
// omkt.ApplicationSaved tells whether the backup file holds the master's
// application, omkt.ModuleRestarted whether the master lost it to the download
// and has not got it back (set at the restart, cleared once the master has
// answered the last request of the send back).
void RunUpdate(TomKT& omkt, TComInterface& link, TCommProgress& progress, const TUpdateLocations& locations);

} // namespace vexa
