/*
 * Builds a 256-entry CRC table once per calculator and feeds bytes through it one at a time.
 * StandardCrc32 is a single lazily built instance shared by the application file reader and
 * writer.
 */
#include "model/CRC32.h"

namespace vexa {

// Mirrors the low count bits. For example, ReflectBits(0b0001, 4) gives 0b1000, and higher bits of
// value are dropped.
uint32_t ReflectBits(uint32_t value, unsigned count)
{
    uint32_t result = 0;
    for (unsigned i = 0; i < count; ++i) {
        result = (result << 1) | (value & 1u);
        value >>= 1;
    }
    return result;
}

TCRC32Calculator::TCRC32Calculator(uint32_t polynomial, bool reflected)
    : polynomial_(polynomial), reflected_(reflected)
{
    BuildTable();
}

void TCRC32Calculator::BuildTable()
{
    for (uint32_t i = 0; i < 256; ++i) {
        // In reflected mode the byte is mirrored into the top bits, shifted through the
        // polynomial, then mirrored back. This gives the table for LSB-first processing.
        uint32_t entry = reflected_ ? ReflectBits(i, 32) : i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (entry & 0x80000000u) != 0;
            entry <<= 1;
            if (top)
                entry ^= polynomial_;
        }
        table_[i] = reflected_ ? ReflectBits(entry, 32) : entry;
    }
}

uint32_t TCRC32Calculator::Update(const void* data, size_t count, uint32_t crc) const
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i)
        crc = UpdateCrc(bytes[i], crc);
    return crc;
}

const TCRC32Calculator& StandardCrc32()
{
    // Built on the first call only; later calls return the same table.
    static const TCRC32Calculator calculator;
    return calculator;
}

} // namespace vexa
