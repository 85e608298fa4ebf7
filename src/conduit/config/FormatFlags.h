#pragma once
// The desktop-format flags ("asErrorLog"): in which forms an application read
// back from the handheld is saved on the desktop.
//   bit 0      the application file (.idt)
//   bit 1      the application file with its error log (.ide)
//   bits 2-4   the error log as text: 1 one file with errors and events,
//              2 errors only, 3 events only, 4 two separate files
//   bit 5      the log's date span added to the text files' names

#include <cstdint>
#include <string>

namespace vexa {

inline constexpr uint32_t FormatApplicationBit = 0x01;
inline constexpr uint32_t FormatErrorLogBit = 0x02;
inline constexpr uint32_t FormatTextKindMask = 0x1C;
inline constexpr int FormatTextKindShift = 2;
inline constexpr uint32_t FormatDateSpanBit = 0x20;
// Bits 0-4: at least one of them must be set for any file to be written.
inline constexpr uint32_t FormatFileBits = 0x1F;

// Text kinds.
inline constexpr uint32_t TextKindOneFile = 1;
inline constexpr uint32_t TextKindErrors = 2;
inline constexpr uint32_t TextKindEvents = 3;
inline constexpr uint32_t TextKindTwoFiles = 4;

inline uint32_t TextKindOf(uint32_t flags) { return (flags & FormatTextKindMask) >> FormatTextKindShift; }
inline uint32_t WithTextKind(uint32_t flags, uint32_t kind)
{
    return (flags & ~FormatTextKindMask) | ((kind << FormatTextKindShift) & FormatTextKindMask);
}

// The hint of the settings button: one part per chosen form ("Desktop file as
// application", "Desktop file as error log", then the text kind's), joined by
// ", and" and a line break.
std::string FormatFlagsHint(uint32_t flags);

} // namespace vexa
