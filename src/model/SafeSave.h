#pragma once
// Saving without ever leaving the user without a complete copy: the new file is
// written to a temporary file beside the target and renamed into place; the
// previous version is kept under the backup extension. An existing file that
// the user may not write (made read-only, another user's) is never replaced:
// the save is refused first. A failure raises with the file's name and the
// system's reason and leaves the old file and its backup as they were.

#include "model/FileWriter.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace vexa {

// Writes fileName through write(). A symbolic link stays as it is: the save
// goes to the file it leads to (as QSaveFile's does), and so do the backup and
// the temporaries, beside that file. When backupExtension is not empty and the file
// existed, its previous content is kept as the same name with that extension
// (".id%" for applications), replacing an older backup. The new file keeps the
// permissions of the one it replaces (NewFileMode() for a new file) unless
// fileMode is given; then it gets exactly that mode (0600 for files only the
// user may read). Temporaries get short names of their own in the target's
// folder; those that a killed save of ours left there are removed first.
void SaveFileSafely(const std::string& fileName, const std::function<void(TFileWriter&)>& write,
                    const std::string& backupExtension = "", std::optional<unsigned> fileMode = std::nullopt);

// For writers that open a file by its name themselves (the PDF printer): an
// empty new temporary beside fileName with the mode the finished file is to
// get; ReplaceWithTemporary then renames it over fileName (removing it and
// raising when that fails). The target's failures raise as SaveFileSafely's do.
std::string CreateTemporaryBeside(const std::string& fileName);
void ReplaceWithTemporary(const std::string& temporary, const std::string& fileName);

// The file a save of fileName writes: fileName, or, when it is a symbolic link,
// the file its links lead to (a relative link read from the link's folder),
// whether that exists or not. Links that never end raise EFileError naming
// fileName.
std::string SaveTargetOf(const std::string& fileName);

// The mode a newly created file gets: 0666 less the user's file-creation mask.
mode_t NewFileMode();

// fileName with its extension (from the last '.' of the last path element)
// replaced by newExtension (which includes the dot).
std::string ChangeFileExt(const std::string& fileName, const std::string& newExtension);
// The extension of fileName with its dot ("" when there is none).
std::string ExtractFileExt(const std::string& fileName);
// The last path element.
std::string ExtractFileName(const std::string& fileName);

} // namespace vexa
