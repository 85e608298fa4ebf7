#pragma once
// What the user is told about "AppCodes.ini" when it is read, and what is kept
// of it before it is written again. A file holding lines that cannot be read
// (as the settings files' check finds them: SettingsFileCheck.h) is named with
// those lines; it stays as it is until codes are saved, and then its content is
// first kept beside it as "AppCodes.ini.bad" (only the user may read it). A file
// that others may read is made private (0600).

#include <string>

namespace vexa {

inline constexpr const char* DamagedAppCodesFileSuffix = ".bad";

// Checks the file before its codes are read: makes it private when others may
// read it, and returns what the user is told (one text; empty when nothing is
// to be said, or when there is no file).
std::string CheckAppCodesFile(const std::string& fileName);

// Before the file is written again: when it holds lines that cannot be read,
// its content is kept as fileName + ".bad" (replacing an older copy). Raises
// EFileError when the copy cannot be made, so the file is not rewritten.
void KeepDamagedAppCodesFile(const std::string& fileName);

} // namespace vexa
