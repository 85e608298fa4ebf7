#pragma once
// The configuration record that the sync manager hands to a plug-in's
// configuration call: 352 bytes, in the manager's own byte order, of which
// these 32-bit fields concern a plug-in.

#include <cstdint>
#include <cstring>

namespace vexa {

inline constexpr uint32_t ConfigRecordSize = 352;

inline constexpr uint32_t CfgVersionOffset = 0;        // must be 1
inline constexpr uint32_t CfgPermanentTypeOffset = 336;
inline constexpr uint32_t CfgNextSyncTypeOffset = 340;
inline constexpr uint32_t CfgChosenTypeOffset = 344;   // written by the plug-in on OK
inline constexpr uint32_t CfgChoiceKindOffset = 348;   // read, and written on OK

// Choice kinds.
inline constexpr int32_t CfgChoicePermanent = 1;
inline constexpr int32_t CfgChoiceNextSyncOnly = 2;

inline int32_t ReadConfigField(const void* record, uint32_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

inline void WriteConfigField(void* record, uint32_t offset, int32_t value)
{
    std::memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof value);
}

} // namespace vexa
