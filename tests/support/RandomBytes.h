#pragma once
// Bytes of no file format, the same in every run for the same seed.

#include <QByteArray>

#include <cstdint>
#include <random>

namespace vexa::test {

inline QByteArray RandomBytes(int count, uint32_t seed)
{
    std::mt19937 generator(seed);
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(generator() & 0xFF));
    return bytes;
}

} // namespace vexa::test
