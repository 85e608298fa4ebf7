/*
 * Converts texts between UTF-8 and two single-byte code pages, each described by a table of code
 * points for the bytes 0x80 to 0xFF. Decoding maps each byte through its table and writes the
 * result as UTF-8. Encoding walks the UTF-8 code points and looks each one up in a reverse map,
 * built once from the same table, with '?' for anything missing. Bytes below 0x80 pass through
 * unchanged both ways and never enter the maps. The truncation and slot helpers round-trip through
 * the byte form, so their results show exactly what a fixed-size field keeps.
 */
#include "model/Codepage.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vexa {

namespace {

// Unicode code points of the bytes 0x80..0xFF. Bytes that Windows-1252 leaves
// undefined map to the C1 control of the same value, so every byte round-trips.
constexpr std::array<char16_t, 128> Ansi1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Code points of the bytes 0x80..0xFF in code page 850, indexed by byte - 0x80; used for the wire
// and handheld records.
constexpr std::array<char16_t, 128> Oem850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

using ReverseMap = std::unordered_map<char32_t, uint8_t>;

// Inverts a high-half table into code point to byte, the byte being 0x80 plus the index; emplace
// leaves an existing entry alone, so a repeated code point keeps its lowest byte.
ReverseMap MakeReverse(const std::array<char16_t, 128>& high)
{
    ReverseMap m;
    for (unsigned i = 0; i < 128; ++i)
        m.emplace(high[i], static_cast<uint8_t>(0x80 + i));
    return m;
}

const ReverseMap& AnsiReverse()
{
    // Built on the first call and shared by every later call; C++ makes this first initialisation
    // safe across threads.
    static const ReverseMap m = MakeReverse(Ansi1252High);
    return m;
}

const ReverseMap& OemReverse()
{
    static const ReverseMap m = MakeReverse(Oem850High);
    return m;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    // Uses the shortest UTF-8 form for each range: U+00E9 gives C3 A9, and U+20AC gives E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Next code point of a UTF-8 text; a malformed sequence yields U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // The caller keeps i below text.size(). The lead byte sets how many continuation bytes follow
    // and which of its own bits start the code point.
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence that would run past the end counts as malformed, so a lone C3 as the last byte
    // yields U+FFFD.
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        // Only the lead byte is skipped. Each continuation byte that follows then comes out as its
        // own U+FFFD on later calls.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::string ToUtf8(std::string_view bytes, const std::array<char16_t, 128>& high)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Every byte yields one code point, so the output has at least as many bytes as the input.
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(high[b - 0x80]));
    }
    return out;
}

// Writes one output byte per code point. U+FFFD from malformed input is in neither table, so it
// also becomes '?'.
std::string FromUtf8(std::string_view text, const ReverseMap& reverse)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto it = reverse.find(cp);
        out += it != reverse.end() ? static_cast<char>(it->second) : '?';
    }
    return out;
}

std::string CharactersLacked(std::string_view text, const ReverseMap& reverse)
{
    // seen holds the lacked characters already reported, so each appears only once; the search
    // through it is linear.
    std::u32string seen;
    std::string lacked;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        if (cp < 0x80 || reverse.count(cp) != 0 || seen.find(cp) != std::u32string::npos)
            continue;
        seen += cp;
        AppendUtf8(lacked, cp);
    }
    return lacked;
}

} // namespace

// Below 0x80 a character is its own byte in both code pages, so these checks skip the map lookup.
bool AnsiHasCharacter(char32_t character) { return character < 0x80 || AnsiReverse().count(character) != 0; }
bool OemHasCharacter(char32_t character) { return character < 0x80 || OemReverse().count(character) != 0; }
std::string CharactersAnsiLacks(std::string_view utf8) { return CharactersLacked(utf8, AnsiReverse()); }
std::string CharactersOemLacks(std::string_view utf8) { return CharactersLacked(utf8, OemReverse()); }

std::string AnsiToUtf8(std::string_view ansiBytes) { return ToUtf8(ansiBytes, Ansi1252High); }
std::string Utf8ToAnsi(std::string_view utf8) { return FromUtf8(utf8, AnsiReverse()); }
std::string OemToUtf8(std::string_view oemBytes) { return ToUtf8(oemBytes, Oem850High); }
std::string Utf8ToOem(std::string_view utf8) { return FromUtf8(utf8, OemReverse()); }

std::string TruncateUtf8ToBytes(std::string_view utf8, size_t maxBytes, bool oem)
{
    std::string encoded = oem ? Utf8ToOem(utf8) : Utf8ToAnsi(utf8);
    // Both code pages use one byte per character, so cutting the encoded bytes never splits a
    // character. The round trip also turns lacked characters into '?'.
    if (encoded.size() > maxBytes)
        encoded.resize(maxBytes);
    return oem ? OemToUtf8(encoded) : AnsiToUtf8(encoded);
}

std::string OemSlotText(std::string_view utf8, size_t slotBytes)
{
    std::string encoded = Utf8ToOem(utf8);
    // find returns npos when there is no NUL, so the size bounds the cut; a slot of 0 bytes keeps
    // nothing. For example, "Pumps" in a 4-byte slot becomes "Pum".
    const size_t length = std::min({encoded.find('\0'), encoded.size(), slotBytes > 0 ? slotBytes - 1 : 0});
    encoded.resize(length);
    return OemToUtf8(encoded);
}

} // namespace vexa
