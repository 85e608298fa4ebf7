#pragma once
// The colour in which a live value is shown, chosen by its status code.

#include <cstdint>

namespace vexa {

struct TStatusColor {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TStatusColor&, const TStatusColor&) = default;
};

inline constexpr TStatusColor StatusSilver{0xC0, 0xC0, 0xC0};
inline constexpr TStatusColor StatusWhite{0xFF, 0xFF, 0xFF};
inline constexpr TStatusColor StatusYellow{0xFF, 0xFF, 0x00};
inline constexpr TStatusColor StatusRed{0xFF, 0x00, 0x00};

// Not evaluated and the J1939 failure modes (below 64) silver, OK white,
// states such as simulated or locked (128-191) yellow, errors (192 up) red.
constexpr TStatusColor StatusColorOf(uint8_t status)
{
    if (status < 64)
        return StatusSilver;
    if (status < 128)
        return StatusWhite;
    if (status < 192)
        return StatusYellow;
    return StatusRed;
}

} // namespace vexa
