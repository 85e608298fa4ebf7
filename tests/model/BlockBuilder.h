#pragma once
// Byte-by-byte builder of application blocks for the file tests: the current
// generation by hand (for the format gates and damaged values) and the older
// generation, which the program itself never writes.

#include "model/CRC32.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace appltest {

class BlockBuilder {
public:
    std::vector<uint8_t> Bytes;

    BlockBuilder& Byte(uint8_t v)
    {
        Bytes.push_back(v);
        return *this;
    }
    BlockBuilder& I16(int16_t v) { return Raw(&v, 2); }
    BlockBuilder& I32(int32_t v) { return Raw(&v, 4); }
    BlockBuilder& U32(uint32_t v) { return Raw(&v, 4); }
    BlockBuilder& F32(float v) { return Raw(&v, 4); }
    BlockBuilder& F64(double v) { return Raw(&v, 8); }
    BlockBuilder& Zeros(size_t count)
    {
        Bytes.insert(Bytes.end(), count, 0);
        return *this;
    }
    BlockBuilder& Raw(const void* data, size_t count)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        Bytes.insert(Bytes.end(), p, p + count);
        return *this;
    }
    // A text of the current generation (bytes as given, then NUL).
    BlockBuilder& Text(const std::string& text)
    {
        Raw(text.data(), text.size());
        return Byte(0);
    }
    // A text field of the older generation: the length byte and fieldBytes - 1 characters.
    BlockBuilder& Fixed(const std::string& text, size_t fieldBytes)
    {
        const size_t length = std::min(text.size(), fieldBytes - 1);
        Byte(static_cast<uint8_t>(length));
        Raw(text.data(), length);
        return Zeros(fieldBytes - 1 - length);
    }
    // A value record of the older generation: kind, 3 unused bytes, value.
    BlockBuilder& ValueRec8(uint8_t kind, int32_t value)
    {
        Byte(kind).Zeros(3);
        return I32(value);
    }

    // The CRC of everything so far (and from format 3.14 on its complement).
    std::vector<uint8_t> FinishCurrent(unsigned format)
    {
        const uint32_t crc = ~vexa::StandardCrc32().Update(Bytes.data(), Bytes.size(), 0xFFFFFFFF);
        U32(crc);
        if (format >= 314)
            U32(~crc);
        return Bytes;
    }
};

} // namespace appltest
