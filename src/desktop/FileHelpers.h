#pragma once
// Opening a document with the desktop's own application, and refusing to save
// over a read-only file.

#include <QString>

#include <string>

namespace vexa {

// Opens the file with the application the desktop associates with it (a
// relative name is taken from `folder`). Returns false when nothing opened it.
bool ExecuteFile(const QString& fileName, const QString& folder = QString());

// Raises EFileError "Cannot save file "<name>". File is read-only." when the
// file exists and cannot be written: no write permission for this user, or no
// write bit at all (which holds even for the superuser).
void CheckFileWritable(const std::string& fileName);

} // namespace vexa
