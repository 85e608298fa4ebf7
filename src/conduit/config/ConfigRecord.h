#pragma once
// The checks the conduit's configuration call makes on the manager's record
// before it shows its window.

#include "platform/handheld/ConfigRecordLayout.h"

#include <cstdint>

namespace vexa {

// Result codes of the configuration call.
inline constexpr int32_t CondErrNoSize = 4216;
inline constexpr int32_t CondErrConfigType = 4217;
inline constexpr int32_t CondErrRecordSize = 4218;
inline constexpr int32_t CondErrRecordVersion = 4219;

// The checks in their order, each failing one replacing the result: record
// missing 4212, size missing 4216 (the size is then not read), size not 352
// 4218, configuration type not 0 4217; without a failure a record version
// other than 1 is 4219. 0 when the window may be shown.
int32_t CheckConfigCall(int32_t cfgType, const void* record, const uint32_t* size);

} // namespace vexa
