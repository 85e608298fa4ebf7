#pragma once
// The conduit's answers to the manager's questions: its name, its information
// by type (name, a value of the platform, the default action) and its version.

#include <cstdint>

namespace vexa {

// Result codes of the entry points.
inline constexpr int32_t CondErrBufferSize = 4211;
inline constexpr int32_t CondErrNoRecord = 4212;
inline constexpr int32_t CondErrInfoRecord = 4213;

// Information types.
inline constexpr int32_t eConduitName = 0;
inline constexpr int32_t eMfcVersion = 1;
inline constexpr int32_t eDefaultAction = 2;

// "VEXAdevelop" into buffer: at most maxLength bytes with the closing NUL
// (nothing for a missing buffer or a length of 0). Returns 0.
int32_t GetConduitNameInto(char* buffer, uint32_t maxLength);
// Type 0: info missing 4212; info not version 1 of 80 bytes 4213; else the
// name, cut to *size - 1 characters and closed with a NUL.
// Type 1: *size not 4 4211; else the 32-bit value 0x10000000.
// Type 2: *size not 4: *size := 4 and 4211; else the 32-bit value 6 (do nothing).
// Other types: 0, nothing written. A missing buffer or size, or a size of 0
// for the name, is 4211.
int32_t GetConduitInfoInto(int32_t infoType, const void* info, void* buffer, uint32_t* size);

} // namespace vexa
