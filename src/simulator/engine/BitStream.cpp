/*
 * Reads and writes bit fields most significant bit first across a byte buffer, one bit per loop
 * step. The 13-bit signed reader and the 10-bit packer are both built on these two functions.
 */
#include "simulator/engine/BitStream.h"

namespace vexa::sim {

uint32_t ReadBits(const uint8_t* bytes, size_t size, size_t start, unsigned width)
{
    uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        const size_t bit = start + i;
        const size_t byte = bit / 8;
        // A bit beyond the buffer reads as 0, so a read that runs past the end still shifts in all
        // `width` bits.
        const unsigned set = byte < size ? (bytes[byte] >> (7 - bit % 8)) & 1u : 0u;
        value = value << 1 | set;
    }
    return value;
}

void WriteBits(uint8_t* bytes, size_t size, size_t start, unsigned width, uint32_t value)
{
    for (unsigned i = 0; i < width; ++i) {
        const size_t bit = start + i;
        const size_t byte = bit / 8;
        // A write stops at the buffer's end, leaving the value's remaining lower bits unwritten.
        if (byte >= size)
            return;
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (bit % 8));
        if ((value >> (width - 1 - i)) & 1u)
            bytes[byte] = static_cast<uint8_t>(bytes[byte] | mask);
        else
            bytes[byte] = static_cast<uint8_t>(bytes[byte] & ~mask);
    }
}

int16_t ReadThirteenBitSigned(const uint8_t* bytes, size_t size, size_t start)
{
    const uint32_t raw = ReadBits(bytes, size, start, 13);
    // Bit 12 set means negative; for example, raw 0x1FFF gives 8191 - 8192 = -1.
    return static_cast<int16_t>((raw & 0x1000u) ? static_cast<int32_t>(raw) - 0x2000 : static_cast<int32_t>(raw));
}

void PackTenBitStream(uint8_t* bytes, size_t size, const uint32_t* values, size_t count)
{
    // Value i starts at bit 10i, so four values fill exactly five bytes.
    for (size_t i = 0; i < count; ++i)
        WriteBits(bytes, size, i * 10, 10, values[i] & 0x3FFu);
}

} // namespace vexa::sim
