#pragma once
// "backup.idt": the application last sent to or received from the master, kept
// in the private temporary folder. A normal exit deletes it and its companions;
// after a crash the next start offers to open it.

#include <QString>

namespace vexa {

class TApplInfo;

// The backup file's path; empty when the private folder cannot be made.
QString BackupFilePath();
bool BackupFileExists();
// Removes the file with the previous version its save kept (".id%") and the
// graph log handed to the simulator beside it ("backup.idl"); a missing file is
// no failure.
void DeleteBackupFile();

// Writes appl into the backup file without touching its saved flag; false
// (and nothing raised) when it could not be written, with the reason in
// failure when one is given.
bool SaveBackupFile(TApplInfo& appl, QString* failure = nullptr);

inline constexpr const char* BackupOfferText =
    "An automatically saved backup file was found. The file contains the last application that was sent to or "
    "received from the VEXA system. Do you want to open this file?";

} // namespace vexa
