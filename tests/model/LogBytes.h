/*
 * Appends values one at a time to a single byte vector. Each method returns the builder so calls
 * can be chained, and Bytes gives the result. ReadFileBytes reads a whole file into a vector so it
 * can be compared with the built bytes.
 */
#pragma once
// Builds little-endian file bytes by hand for the log reader tests.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class LogBytes {
public:
    LogBytes& Byte(uint8_t v)
    {
        bytes_.push_back(v);
        return *this;
    }
    LogBytes& U32(uint32_t v)
    {
        // Lowest byte first: 0x05040302 is written as 02 03 04 05.
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Writes the two's complement bits of the signed value, so -1280 becomes 00 FB FF FF.
    LogBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    LogBytes& Double(double v)
    {
        uint64_t bits = 0;
        // memcpy takes the bit pattern of the double without breaking aliasing rules; its eight
        // bytes then follow the same low-first order.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i)
            bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    LogBytes& Text(const std::string& ansi)
    {
        // Bytes are copied as given, with no conversion, and followed by a zero terminator.
        bytes_.insert(bytes_.end(), ansi.begin(), ansi.end());
        bytes_.push_back(0);
        return *this;
    }
    LogBytes& Append(const std::vector<uint8_t>& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
