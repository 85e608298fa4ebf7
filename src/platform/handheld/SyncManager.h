#pragma once
// The sync-manager calls over the handheld folder. The host attaches one
// folder for the duration of a sync (a second attach of the same folder, from
// any process, is refused); the plug-in's calls then work on it:
// - databases are found by the name in their header, among the folder's .pdb
//   files (in any letter case; files that are no readable database are left
//   alone);
// - a new database becomes "<name>.pdb" at its close; a changed one is saved at
//   its close through a temporary file and a rename;
// - results are 0, HhErrNotFound, HhErrExists or a code of HandheldErrors.h.

#include "platform/handheld/HandheldExport.h"
#include "platform/handheld/SyncTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {

// Open modes (accepted, one exclusive opener at a time in any case).
inline constexpr uint8_t eDbRead = 0x80;
inline constexpr uint8_t eDbWrite = 0x40;
inline constexpr uint8_t eDbExclusive = 0x20;

// --- The host's side ---

// Attaches the folder for one sync. HhErrFolderMissing when it is no folder,
// HhErrFolderInUse while another sync holds it. Databases still open from an
// earlier attach are dropped unsaved.
VEXA_HANDHELD_API int32_t HhAttachFolder(const std::string& folder);
// Closes what is still open (unsaved) and releases the folder.
VEXA_HANDHELD_API void HhDetachFolder();
VEXA_HANDHELD_API std::string HhAttachedFolder();
// The databases of the attached folder, in file-name order; with creator not 0
// only those of that creator. Files that are no readable database are logged
// (activity 22) and left out.
VEXA_HANDHELD_API std::vector<TDbListEntry> HhListDatabases(uint32_t creator);

// What became of the attached folder: the .pdb files that the last
// HhListDatabases left alone, and the databases saved (made or changed) since
// the attach.
struct THhFolderCounts {
    int LeftAlone = 0;
    int Saved = 0;
};
VEXA_HANDHELD_API THhFolderCounts HhFolderCounts();

// --- The plug-in's side ---

VEXA_HANDHELD_API int32_t SyncReadSystemInfo(TSystemInfo& info);
VEXA_HANDHELD_API int32_t SyncRegisterConduit(uint32_t& handle);
VEXA_HANDHELD_API int32_t SyncUnRegisterConduit(uint32_t handle);
VEXA_HANDHELD_API int32_t SyncOpenDB(const char* name, int32_t cardNo, uint8_t& handle, uint8_t openMode);
VEXA_HANDHELD_API int32_t SyncCreateDB(TCreateDB& create);
VEXA_HANDHELD_API int32_t SyncFindDbByName(uint8_t cardNo, const char* name, TDbListEntry* found);
VEXA_HANDHELD_API int32_t SyncCloseDB(uint8_t handle);
VEXA_HANDHELD_API int32_t SyncDeleteDB(const char* name, int32_t cardNo);
VEXA_HANDHELD_API int32_t SyncGetDBRecordCount(uint8_t handle, uint16_t& count);
VEXA_HANDHELD_API int32_t SyncReadRecordByIndex(TRawRecordInfo& record);
VEXA_HANDHELD_API int32_t SyncWriteRec(TRawRecordInfo& record);
// Lets pending events run (the progress dialog repaints, its abort button works).
VEXA_HANDHELD_API int32_t SyncYieldCycles(uint16_t maxMilliseconds);

} // namespace vexa
