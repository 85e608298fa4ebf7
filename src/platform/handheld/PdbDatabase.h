#pragma once
// A handheld database file (.pdb), the standard layout, big-endian: a 78-byte
// header (name, attributes, version, dates, application-info and sort-info
// offsets, type, creator, unique-id seed, next record list, record count), one
// 8-byte entry per record (data offset, attribute byte, 3-byte unique id), two
// pad bytes, the application-info and sort-info blocks and the record data.
// A record's size is the distance to the next record's offset (to the end of
// the file for the last one), so empty records are allowed.

#include "platform/handheld/HandheldExport.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexa {

inline constexpr size_t PdbHeaderSize = 78;
inline constexpr size_t PdbRecordEntrySize = 8;
inline constexpr size_t PdbNameSize = 32;
// The largest record a database takes.
inline constexpr size_t MaxRecordSize = 65000;

// Database attributes.
inline constexpr uint16_t dbBackup = 0x0008;
inline constexpr uint16_t dbCopyPrevention = 0x0040;

struct VEXA_HANDHELD_API TPdbRecord {
    // High nibble: the record's flags; low nibble: its category.
    uint8_t Attributes = 0;
    // 24 bits.
    uint32_t UniqueId = 0;
    std::vector<uint8_t> Data;
};

struct VEXA_HANDHELD_API TPdbDatabase {
    // At most 31 characters (the field keeps a terminating NUL).
    std::string Name;
    uint16_t Attributes = 0;
    uint16_t Version = 0;
    // Seconds since 1904-01-01.
    uint32_t CreationDate = 0;
    uint32_t ModificationDate = 0;
    uint32_t LastBackupDate = 0;
    uint32_t ModificationNumber = 0;
    uint32_t Type = 0;
    uint32_t Creator = 0;
    uint32_t UniqueIdSeed = 0;
    std::vector<uint8_t> AppInfo;
    std::vector<uint8_t> SortInfo;
    std::vector<TPdbRecord> Records;
};

// Reads a whole database file. Raises EReadError with the reason when the bytes
// are no database this reader can take: shorter than the header, a name without
// its end, a record list continued elsewhere, record entries past the end,
// record offsets out of order, inside the header or past the end.
VEXA_HANDHELD_API TPdbDatabase ReadPdb(std::span<const uint8_t> bytes);
// Reads only the header (name, type, creator, ...; no records), with the same checks.
VEXA_HANDHELD_API TPdbDatabase ReadPdbHeader(std::span<const uint8_t> bytes);
VEXA_HANDHELD_API std::vector<uint8_t> WritePdb(const TPdbDatabase& db);

// The file forms: a read failure raises EFileError with the system's text; the
// save writes a temporary file beside the target and renames it into place.
VEXA_HANDHELD_API TPdbDatabase LoadPdbFile(const std::string& fileName);
VEXA_HANDHELD_API TPdbDatabase LoadPdbFileHeader(const std::string& fileName);
VEXA_HANDHELD_API void SavePdbFile(const std::string& fileName, const TPdbDatabase& db);

// Now as seconds since 1904-01-01, the handheld's clock.
VEXA_HANDHELD_API uint32_t HandheldNow();

} // namespace vexa
