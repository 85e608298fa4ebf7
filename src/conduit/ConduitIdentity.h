#pragma once
// Who the conduit is to the sync manager: its name, version, creator and
// database type, and the folder that holds the desktop folders.

#include "platform/handheld/FourCharCode.h"

#include <cstdint>
#include <string>

namespace vexa {

inline constexpr const char* ConduitName = "VEXAdevelop";
inline constexpr uint32_t ConduitVersion = 0x101;
inline constexpr uint32_t ConduitCreator = FourCharCode("VEXA");
inline constexpr uint32_t ConduitDbType = FourCharCode("DATA");

// The creator values of the conduit.
inline constexpr const char* FormatFlagsValue = "asErrorLog";
inline constexpr const char* TargetDirValue = "TargetDir";

// The desktop folders under the target folder.
inline constexpr const char* ToHandheldFolderName = "To Palm";
inline constexpr const char* FromHandheldFolderName = "From Palm";

// The target folder when none is stored: "VEXA software/Applications" in the
// home folder (the same for the configuration and the sync).
std::string DefaultTargetDir();
// The stored target folder; the default one when none or an empty one is stored.
std::string StoredTargetDir();

} // namespace vexa
