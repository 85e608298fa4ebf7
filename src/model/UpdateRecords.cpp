/*
 * Validates the binary HEX records of an update file and builds the two records the tool adds
 * before the end record. ValidateUpdateRecords walks every record once: it checks each record,
 * sums the data bytes and compares the stored sum at the end of the file. It then seeks back to
 * the record count, so the sending pass can read again with ReadUpdateRecordCount and
 * ReadUpdateRecord. WithChecksum makes a byte sum of zero, the same check that the validation
 * applies.
 */
#include "model/UpdateRecords.h"

#include "model/Exceptions.h"
#include "model/ModuleTypes.h"

#include <numeric>
#include <string>

namespace vexa {

namespace {

constexpr const char* NotIntelHexText = "Not an Intel Hex file.";
constexpr uint8_t DataRecordType = 0;
constexpr uint8_t EndRecordType = 1;
constexpr uint8_t UnusedByte = 0xFF;

uint8_t ByteSum(const std::vector<uint8_t>& bytes)
{
    // The sum is accumulated in unsigned and then cut to a byte, which gives the sum modulo 256.
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

// Appends the checksum that makes the record's byte sum zero.
std::vector<uint8_t> WithChecksum(std::vector<uint8_t> bytes)
{
    // For the non-WYK2 address record 02 00 00 04 00 04 the sum is 0x0A, so 0xF6 is appended (0x0A
    // + 0xF6 = 0x100, which is 0 as a byte); a sum of 0 gives 0x100, which is cut to 0.
    bytes.push_back(static_cast<uint8_t>(0x100 - ByteSum(bytes)));
    return bytes;
}

} // namespace

bool TUpdateRecord::IsEnd() const
{
    // Bytes[1] is the address high byte, so all four header bytes must match.
    return Count() == 0 && Bytes[1] == 0 && AddressLow() == 0 && Type() == EndRecordType;
}

uint32_t ReadUpdateRecordCount(TSeqReader& r)
{
    uint32_t count = 0;
    FileReadCardinal(r, count);
    return count;
}

TUpdateRecord ReadUpdateRecord(TSeqReader& r)
{
    uint8_t count = 0;
    FileReadByte(r, count);
    TUpdateRecord record;
    // count + 5 covers the count byte, both address bytes, the type and the checksum, and the data
    // bytes lie between the type and the checksum; Read fills everything after the count byte.
    record.Bytes.resize(size_t{count} + 5);
    record.Bytes[0] = count;
    r.Read(record.Bytes.data() + 1, record.Bytes.size() - 1);
    return record;
}

uint16_t ValidateUpdateRecords(TSeqReader& r)
{
    const uint64_t start = r.Position();
    const uint32_t count = ReadUpdateRecordCount(r);
    uint16_t dataSum = 0;
    bool endSeen = false;
    for (uint32_t row = 1; row <= count; ++row) {
        const TUpdateRecord record = ReadUpdateRecord(r);
        // The download ends at the end record: what follows it would never reach the module.
        if (endSeen)
            throw Exception(NotIntelHexText);
        if (record.Count() % 2 != 0)
            throw Exception("Length not even on row " + std::to_string(row) + ".");
        if (record.AddressLow() % 2 != 0)
            throw Exception("Offset not even on row " + std::to_string(row) + ".");
        if (ByteSum(record.Bytes) != 0)
            throw Exception(NotIntelHexText);
        if (record.Type() == DataRecordType) {
            // The data bytes start at index 4. Bytes of 0xFF are left out, and the sum wraps
            // modulo 65536.
            for (size_t i = 4; i < 4 + size_t{record.Count()}; ++i)
                if (record.Bytes[i] != UnusedByte)
                    dataSum = static_cast<uint16_t>(dataSum + record.Bytes[i]);
        }
        endSeen = record.IsEnd();
    }
    uint16_t storedSum = 0;
    FileReadWord(r, storedSum);
    // Without an end record the data-sum record would never be sent.
    if (!endSeen || storedSum != dataSum || !r.AtEnd())
        throw Exception(NotIntelHexText);
    // This seeks back to before the record count, not to its first record.
    r.Seek(start);
    return dataSum;
}

std::vector<uint8_t> ExtendedAddressRecordFor(uint8_t moduleType)
{
    const uint8_t high = moduleType == mtWYK2 ? 0x00 : 0x04;
    return WithChecksum({0x02, 0x00, 0x00, 0x04, 0x00, high});
}

std::vector<uint8_t> DataSumRecordFor(uint8_t moduleType, uint16_t dataSum)
{
    const auto low = static_cast<uint8_t>(dataSum & 0xFF);
    const auto high = static_cast<uint8_t>(dataSum >> 8);
    // For all types other than WYK2 the record is count 2 at address 0xFFFE, type 0, then the sum
    // low byte first; for example, 0x1234 gives the data bytes 34 12.
    if (moduleType != mtWYK2)
        return WithChecksum({0x02, 0xFF, 0xFE, 0x00, low, high});
    // Count 0x10 gives 16 data bytes at address 0x6FF0: twelve 0xFF bytes, the sum low and high
    // bytes, 0xFF and 0x55.
    std::vector<uint8_t> bytes = {0x10, 0x6F, 0xF0, 0x00};
    bytes.insert(bytes.end(), 12, UnusedByte);
    bytes.insert(bytes.end(), {low, high, UnusedByte, 0x55});
    return WithChecksum(std::move(bytes));
}

} // namespace vexa
