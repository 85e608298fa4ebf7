#pragma once
// The header of a system-software update file (.ido), little-endian: format
// word, system-software id, version, protocol version and the description field
// (a length byte and 255 bytes). The records follow at UpdateFileHeaderSize.
// Shared by the update itself and the file manager's "File info" page.

#include "model/SeqReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexa {

struct TUpdateFileHeader {
    uint16_t FormatVersion = 0;
    uint32_t SystemSoftwareId = 0;
    uint8_t VersionMajor = 0;
    uint8_t VersionMinor = 0;
    uint8_t ProtocolMajor = 0;
    uint8_t ProtocolMinor = 0;
    // UTF-8, converted from the file's Windows-1252 bytes.
    std::string Description;
};

// The only format the readers know.
inline constexpr uint16_t UpdateFileFormat = 2;
inline constexpr size_t UpdateDescriptionFieldSize = 255;
inline constexpr uint64_t UpdateFileHeaderSize = 266;

// Reads the format word (the caller checks it before reading further).
uint16_t ReadUpdateFormatWord(TSeqReader& r);
// Reads the fields after the format word. A short read raises EReadError
// "Cannot read from file".
void ReadUpdateHeaderFields(TSeqReader& r, TUpdateFileHeader& header);

} // namespace vexa
