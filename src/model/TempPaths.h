#pragma once
// The per-user private folder for temporary and backup files ("backup.idt",
// "UpdateBackupFile.idt", "backup.iss"). It is created with mode 0700 and kept
// across runs, so a backup survives a crash of the program.

#include <string>

namespace vexa {

// $XDG_CACHE_HOME/VEXA (default ~/.cache/VEXA), created on first use. Raises
// EFileError when it cannot be created or is not private to this user.
std::string PrivateTempFolder();
std::string BackupFileName();        // "backup.idt" in that folder
std::string UpdateBackupFileName();  // "UpdateBackupFile.idt" in that folder

} // namespace vexa
