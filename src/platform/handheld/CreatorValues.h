#pragma once
// The creator values of the sync manager: small named settings per creator
// ("VEXA"), kept in the per-user configuration folder
// ($XDG_CONFIG_HOME/VEXA/CreatorValues.conf, one section per creator).

#include "platform/handheld/HandheldExport.h"

#include <cstdint>
#include <string>

namespace vexa {

// The stored value, or defaultValue when none is stored (or the stored one is no number).
VEXA_HANDHELD_API uint32_t CmGetCreatorValueDword(uint32_t creator, const std::string& name, uint32_t defaultValue);
VEXA_HANDHELD_API std::string CmGetCreatorValueString(uint32_t creator, const std::string& name,
                                                      const std::string& defaultValue);
// 0, or HhErrFileIo when the store cannot be written.
VEXA_HANDHELD_API int32_t CmSetCreatorValueDword(uint32_t creator, const std::string& name, uint32_t value);
VEXA_HANDHELD_API int32_t CmSetCreatorValueString(uint32_t creator, const std::string& name, const std::string& value);

// The file that holds the values.
VEXA_HANDHELD_API std::string CreatorValuesFile();

} // namespace vexa
