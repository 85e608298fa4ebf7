#pragma once
// Our files are read from regular files only. A named pipe would hold the
// reader in open() until some process writes into it, and a device, a socket
// or a folder holds no file of ours: such a name is refused before it is
// opened, with the name and what it is.

#include <string>

namespace vexa {

// "\"<name>\" is a named pipe, not a regular file, and cannot be opened."
// (a device, a socket, a folder; other kinds: "is not a regular file and ...").
std::string NotRegularFileText(const std::string& fileName, unsigned mode);

// Raises EFileError with NotRegularFileText when the name (followed through
// symbolic links) exists and is not a regular file; a missing name passes.
void RefuseUnlessRegularFile(const std::string& fileName);

// Opens a regular file for reading and returns its descriptor (the caller
// closes it). Never waits in the open, also when another file takes the name
// between the look and the open. A name that is no regular file raises
// EFileError with NotRegularFileText; a failed open EFileError with the
// system's text.
int OpenRegularFileForReading(const std::string& fileName);

} // namespace vexa
