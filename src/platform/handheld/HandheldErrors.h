#pragma once
// Result codes of the sync-manager calls. 0 is success; 16387 (not found) and
// 16395 (already exists) are the manager's own codes that the plug-in tests
// for; the others are this library's.

#include "platform/handheld/HandheldExport.h"

#include <cstdint>
#include <string>

namespace vexa {

inline constexpr int32_t HhOk = 0;
// No database of that name on the handheld.
inline constexpr int32_t HhErrNotFound = 16387;
// A database of that name exists already.
inline constexpr int32_t HhErrExists = 16395;

// The codes of this library (0x4800 onwards).
inline constexpr int32_t HhErrBadArgument = 0x4801;     // a missing or wrong argument
inline constexpr int32_t HhErrBadHandle = 0x4802;       // no open database has that handle
inline constexpr int32_t HhErrTooManyOpen = 0x4803;     // every handle is in use
inline constexpr int32_t HhErrNoRecord = 0x4804;        // no record at that index or with that id
inline constexpr int32_t HhErrRecordTooLarge = 0x4805;  // a record above MaxRecordSize bytes
inline constexpr int32_t HhErrDamaged = 0x4806;         // the file is no readable database
inline constexpr int32_t HhErrFileIo = 0x4807;          // the file could not be read, written or removed
inline constexpr int32_t HhErrBadName = 0x4808;         // a database name that cannot be a file name
inline constexpr int32_t HhErrNoFolder = 0x4809;        // no handheld folder is attached
inline constexpr int32_t HhErrFolderInUse = 0x480A;     // another sync works on the folder
inline constexpr int32_t HhErrAlreadyOpen = 0x480B;     // the database is open already
inline constexpr int32_t HhErrDatabaseOpen = 0x480C;    // an open database cannot be deleted
inline constexpr int32_t HhErrNotRegistered = 0x480D;   // no conduit is registered
inline constexpr int32_t HhErrAlreadyRegistered = 0x480E;
inline constexpr int32_t HhErrNameTaken = 0x480F;       // "<name>.pdb" holds another database
inline constexpr int32_t HhErrFolderMissing = 0x4810;   // the handheld folder does not exist

// A short English text for a code, for messages of the host.
VEXA_HANDHELD_API std::string HandheldErrorText(int32_t code);

} // namespace vexa
