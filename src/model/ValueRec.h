#pragma once
// A value that is a constant (24.8 fixed point) or a channel id; stored in files
// as 5 bytes: the kind byte, then the 32-bit value.

#include <cstdint>

namespace vexa {

struct TValueRec {
    enum : uint8_t { vkConstant = 0, vkChannel = 1 };
    uint8_t Kind = vkConstant;
    int32_t Value = 0;

    // True when the record is the channel with that id (only kind 1 counts as
    // a channel here, though a description shows every other kind as one).
    constexpr bool RefersTo(int32_t channelId) const { return Kind == vkChannel && Value == channelId; }
    constexpr void Repoint(int32_t oldId, int32_t newId)
    {
        if (RefersTo(oldId))
            Value = newId;
    }
    friend bool operator==(const TValueRec&, const TValueRec&) = default;
};

} // namespace vexa
