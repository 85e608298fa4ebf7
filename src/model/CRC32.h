#pragma once
// Table-driven CRC-32. The calculator applies neither a start value nor a final
// complement: callers start from 0xFFFFFFFF, feed the bytes and complement the
// result, which with polynomial 0x04C11DB7 reflected gives the standard CRC-32.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexa {

uint32_t ReflectBits(uint32_t value, unsigned count);

class TCRC32Calculator {
public:
    static constexpr uint32_t StandardPolynomial = 0x04C11DB7;

    explicit TCRC32Calculator(uint32_t polynomial = StandardPolynomial, bool reflected = true);

    uint32_t UpdateCrc(uint8_t byte, uint32_t crc) const
    {
        return reflected_ ? table_[(crc ^ byte) & 0xFF] ^ (crc >> 8)
                          : table_[(byte ^ (crc >> 24)) & 0xFF] ^ (crc << 8);
    }
    uint32_t Update(const void* data, size_t count, uint32_t crc) const;
    uint32_t TableEntry(unsigned index) const { return table_[index & 0xFF]; }

private:
    void BuildTable();

    uint32_t polynomial_;
    bool reflected_;
    std::array<uint32_t, 256> table_{};
};

// The calculator of the application file, shared by every reader and writer.
const TCRC32Calculator& StandardCrc32();

} // namespace vexa
