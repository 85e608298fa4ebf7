#pragma once
// The header of a system-software update file (.ido) as the "File info" page
// reads it: format word, system-software id, version, protocol version and the
// description. Its own small bounded reader: the page must not depend on the
// link, and its failures carry the page's own texts.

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

// The only format this reader knows.
inline constexpr uint16_t UpdateFileFormat = 2;

// Reads the header. Raises EFileError "Could not open file." when the file
// cannot be opened and EReadError "Could not read from file." for any short
// read, with " Too old." or " Too new." added for another format word.
TUpdateFileHeader ReadUpdateFileHeader(const std::string& fileName);

// "omKT-" and the name of the module type whose system-software id the header
// carries ("omKT-Unknown" for none), a blank and the version ("omKT-GJA 2.05").
std::string UpdateFileIdentity(const TUpdateFileHeader& header);

} // namespace vexa
