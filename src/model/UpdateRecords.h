#pragma once
// The system software of an update file: binary Intel HEX records (count,
// address high, address low, type, count data bytes, checksum; no colon),
// preceded by their number and followed by the 16-bit sum of the data bytes.
// Also the two records the tool adds before the end record.

#include "model/SeqReader.h"

#include <cstdint>
#include <vector>

namespace vexa {

struct TUpdateRecord {
    // The whole record: count + 5 bytes.
    std::vector<uint8_t> Bytes;

    uint8_t Count() const { return Bytes[0]; }
    uint8_t AddressLow() const { return Bytes[2]; }
    uint8_t Type() const { return Bytes[3]; }
    // Count 0, address 0, type 1.
    bool IsEnd() const;
};

// Reads one record; a short read raises EReadError "Cannot read from file".
TUpdateRecord ReadUpdateRecord(TSeqReader& r);
uint32_t ReadUpdateRecordCount(TSeqReader& r);

// The validation pass, from the record count on (nothing is sent). Raises
// Exception "Length not even on row r.", "Offset not even on row r." or
// "Not an Intel Hex file." (bad checksum, no end record or records after it, a stored data sum that
// differs or does not end the file). Returns the data sum: every data byte but
// 0xFF of the data records, modulo 65536. The reader is left where it started.
uint16_t ValidateUpdateRecords(TSeqReader& r);

// Extended linear address record: 0x0004, or 0 for WYK2.
std::vector<uint8_t> ExtendedAddressRecordFor(uint8_t moduleType);
// The data-sum record: two bytes at 0xFFFE, or for WYK2 sixteen bytes at 0x6FF0.
std::vector<uint8_t> DataSumRecordFor(uint8_t moduleType, uint16_t dataSum);

} // namespace vexa
