#pragma once
// The header record (record 0) of an application database on the handheld:
// 308 bytes, 16-bit fields big-endian. The conduit writes it for a database
// it creates and reads it from one the handheld program filled from a master.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vexa {

inline constexpr size_t HandheldAppHeaderSize = 308;
// The format tag at offset 2 that this conduit reads.
inline constexpr uint8_t HandheldFormatTag[2] = {0x01, 0x34};
// Offset 7 and 18 of a database made by the conduit.
inline constexpr uint8_t ConduitMadeMark = 0xFF;

// Field offsets.
namespace hah {
inline constexpr size_t Marker = 0;               // 0xFF 0xFF
inline constexpr size_t FormatTag = 2;
inline constexpr size_t ModuleInfoPresent = 4;
inline constexpr size_t ErrorLogPresent = 5;
inline constexpr size_t EventLogPresent = 6;
inline constexpr size_t MadeByConduit = 7;
inline constexpr size_t ProtocolMajor = 8;
inline constexpr size_t ProtocolMinor = 9;
inline constexpr size_t ApplInfoFlag = 10;
inline constexpr size_t ChannelRecordCount = 12;  // BE, records of command 200
inline constexpr size_t ChannelSectionCount = 14; // BE
inline constexpr size_t ChannelSectionIndex = 16; // BE
inline constexpr size_t MadeByConduit2 = 18;
inline constexpr size_t ModuleRecordCount = 38;   // byte, records of command 121
inline constexpr size_t ModuleSectionCount = 39;  // byte
inline constexpr size_t ModuleSectionIndex = 40;  // BE
inline constexpr size_t ModuleInfoIndex = 42;     // BE
inline constexpr size_t ChannelSectionEnd = 46;   // BE
inline constexpr size_t ChannelSectionEnd2 = 50;  // BE
inline constexpr size_t FileName = 52;            // 256 bytes, Windows-1252, NUL-terminated
inline constexpr size_t FileNameSize = 256;
} // namespace hah

class THandheldAppHeader {
public:
    std::array<uint8_t, HandheldAppHeaderSize> Bytes {};

    uint8_t Byte(size_t at) const { return Bytes[at]; }
    void SetByte(size_t at, uint8_t value) { Bytes[at] = value; }
    uint16_t Word(size_t at) const { return static_cast<uint16_t>(Bytes[at] << 8 | Bytes[at + 1]); }
    void SetWord(size_t at, uint16_t value)
    {
        Bytes[at] = static_cast<uint8_t>(value >> 8);
        Bytes[at + 1] = static_cast<uint8_t>(value);
    }
    // The protocol version of the master as major * 100 + minor.
    unsigned ProtocolNumber() const { return Bytes[hah::ProtocolMajor] * 100u + Bytes[hah::ProtocolMinor]; }
    bool HasFormatTag() const
    {
        return Bytes[hah::FormatTag] == HandheldFormatTag[0] && Bytes[hah::FormatTag + 1] == HandheldFormatTag[1];
    }
    // The application's file name (UTF-8), without folder and extension.
    std::string FileName() const;
    // Stores the name in Windows-1252, cut to the field (which keeps its NUL).
    void SetFileName(const std::string& utf8Name);
};

} // namespace vexa
