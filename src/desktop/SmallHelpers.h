#pragma once
// Tiny helpers kept under the names the rest of the program uses.

#include <cstdint>

namespace vexa {

// The value of a hexadecimal digit "0"-"9" or "A"-"F" (upper case only).
constexpr int HexDigitValue(char ch)
{
    const int code = static_cast<unsigned char>(ch);
    return code <= 64 ? code - 48 : code - 55;
}

constexpr int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
constexpr int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }

} // namespace vexa
