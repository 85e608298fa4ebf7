#pragma once
// A value that is a constant (24.8 fixed point) or a channel id; stored in files
// as 5 bytes: the kind byte, then the 32-bit value.

#include <cstdint>

namespace vexa {

struct TValueRec {
    enum : uint8_t { vkConstant = 0, vkChannel = 1 };
    uint8_t Kind = vkConstant;
    int32_t Value = 0;
    friend bool operator==(const TValueRec&, const TValueRec&) = default;
};

} // namespace vexa
