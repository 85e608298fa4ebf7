#pragma once
// The one place where texts cross between the program (UTF-8) and the byte
// encodings of files (Windows-1252, "ANSI") and of the wire and handheld records
// (code page 850, "OEM"). Every byte value converts to UTF-8 and back unchanged.
// Characters that the target code page lacks become '?'.

#include <string>
#include <string_view>

namespace vexa {

std::string AnsiToUtf8(std::string_view ansiBytes);
std::string Utf8ToAnsi(std::string_view utf8);
std::string OemToUtf8(std::string_view oemBytes);
std::string Utf8ToOem(std::string_view utf8);

// A UTF-8 text cut so that its encoded form (ANSI, or OEM when oem is set) has at
// most maxBytes bytes; used for fixed-size text fields.
std::string TruncateUtf8ToBytes(std::string_view utf8, size_t maxBytes, bool oem = false);

// The text as a wire slot of slotBytes bytes carries it: in code page 850, up
// to its first NUL and cut to slotBytes - 1 bytes (the slot keeps its NUL),
// read back. A verify compares a sent text in this form.
std::string OemSlotText(std::string_view utf8, size_t slotBytes);

// Whether a character (a Unicode code point) has a byte in the files' code
// page (Windows-1252) or in the wire's (code page 850). Everything below 0x80
// has one in both.
bool AnsiHasCharacter(char32_t character);
bool OemHasCharacter(char32_t character);

// The characters of a UTF-8 text that the code page lacks, each once, in the
// order they first appear (UTF-8). Empty when the text converts unchanged.
std::string CharactersAnsiLacks(std::string_view utf8);
std::string CharactersOemLacks(std::string_view utf8);

} // namespace vexa
