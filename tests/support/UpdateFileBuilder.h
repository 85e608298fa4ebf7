#pragma once
// Builds system-software update files (.ido) byte by byte for the tests: the
// header, binary Intel HEX records with their checksums, and the data sum.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace updatetest {

// A record (count, address, type, data) with the checksum that makes it sum to zero.
inline std::vector<uint8_t> Record(uint16_t address, uint8_t type, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> r = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                              static_cast<uint8_t>(address & 0xFF), type};
    r.insert(r.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : r)
        sum = static_cast<uint8_t>(sum + b);
    r.push_back(static_cast<uint8_t>(0x100 - sum));
    return r;
}

inline std::vector<uint8_t> EndRecord() { return Record(0, 1, {}); }

struct UpdateFile {
    uint16_t Format = 2;
    uint32_t OsId = 58010; // HVQ
    uint8_t Major = 2, Minor = 5;
    uint8_t ProtocolMajor = 6, ProtocolMinor = 3;
    std::string Description = "Pump control";
    std::vector<std::vector<uint8_t>> Records;
    // The stored sum; computed from the data records when unset.
    int StoredSum = -1;
    std::vector<uint8_t> Trailing;

    uint16_t DataSum() const
    {
        uint16_t sum = 0;
        for (const auto& r : Records)
            if (r[3] == 0)
                for (size_t i = 4; i + 1 < r.size(); ++i)
                    if (r[i] != 0xFF)
                        sum = static_cast<uint16_t>(sum + r[i]);
        return sum;
    }

    // Data records of the given size covering `bytes` bytes from address 0, then the end record.
    UpdateFile& Image(size_t bytes, size_t perRecord = 16)
    {
        for (size_t at = 0; at < bytes; at += perRecord) {
            std::vector<uint8_t> data(perRecord);
            for (size_t i = 0; i < perRecord; ++i)
                data[i] = static_cast<uint8_t>((at + i) * 7 + 1);
            Records.push_back(Record(static_cast<uint16_t>(at), 0, data));
        }
        Records.push_back(EndRecord());
        return *this;
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> b;
        auto raw = [&b](const void* p, size_t n) {
            const auto* c = static_cast<const uint8_t*>(p);
            b.insert(b.end(), c, c + n);
        };
        raw(&Format, 2);
        raw(&OsId, 4);
        b.insert(b.end(), {Major, Minor, ProtocolMajor, ProtocolMinor});
        b.push_back(static_cast<uint8_t>(Description.size()));
        raw(Description.data(), Description.size());
        b.insert(b.end(), 255 - Description.size(), 0);
        const auto count = static_cast<uint32_t>(Records.size());
        raw(&count, 4);
        for (const auto& r : Records)
            raw(r.data(), r.size());
        const uint16_t sum = StoredSum < 0 ? DataSum() : static_cast<uint16_t>(StoredSum);
        raw(&sum, 2);
        b.insert(b.end(), Trailing.begin(), Trailing.end());
        return b;
    }
};

} // namespace updatetest
