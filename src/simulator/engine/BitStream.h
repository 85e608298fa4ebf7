#pragma once
// Values packed back to back, most significant bit first, as the expansion
// modules' frames carry them. Bit position 0 is the most significant bit of
// byte 0, position 8 that of byte 1. Reads and writes stay inside `size` bytes.

#include <cstddef>
#include <cstdint>

namespace vexa::sim {

// The `width`-bit value (at most 32) that starts at bit position `start`.
uint32_t ReadBits(const uint8_t* bytes, size_t size, size_t start, unsigned width);
// Writes the low `width` bits of `value` from bit position `start` on.
void WriteBits(uint8_t* bytes, size_t size, size_t start, unsigned width, uint32_t value);

// The 13-bit two's-complement value that starts at bit position `start`,
// sign-extended from its bit 12 (the current values of the output frames).
int16_t ReadThirteenBitSigned(const uint8_t* bytes, size_t size, size_t start);

// `count` 10-bit values one after another from the most significant bit of
// bytes[0] on (bits of a value beyond its 10 bits are dropped).
void PackTenBitStream(uint8_t* bytes, size_t size, const uint32_t* values, size_t count);

} // namespace vexa::sim
