#pragma once
// A four-character code ("VEXA", "DATA") packed big-endian into 32 bits, and back.

#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

constexpr uint32_t FourCharCode(std::string_view code)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | (i < code.size() ? static_cast<uint8_t>(code[i]) : 0u);
    return value;
}

inline std::string FourCharText(uint32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(static_cast<char>((code >> shift) & 0xFF));
    return text;
}

} // namespace vexa
