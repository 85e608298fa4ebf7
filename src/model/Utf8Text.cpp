/*
 * Decodes UTF-8 one code point at a time with DecodeAt. A malformed byte is returned as a value
 * above every code point, with a length of 1, so a walk over bad input steps on one byte at a time
 * and never stops. The public functions all walk their texts this way. The two comparisons fold
 * the Windows-1252 capitals to small letters through FoldCase before they compare code points.
 */
#include "model/Utf8Text.h"

namespace vexa {

namespace {

// Marks a malformed byte: beyond every code point, so it never equals a character.
constexpr char32_t MalformedBase = 0x110000;

// The code point that starts at text[pos] and its length in bytes; a malformed
// sequence gives MalformedBase + its first byte with length 1.
char32_t DecodeAt(std::string_view text, size_t pos, size_t& length)
{
    // The cast keeps bytes of 0x80 and up from turning negative where char is signed.
    const auto byteAt = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byteAt(pos);
    length = 1;
    if (lead < 0x80)
        return lead;
    size_t extra = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        smallest = 0x10000;
    } else {
        return MalformedBase + lead;
    }
    // text.size() - pos counts the lead byte as well, so the sequence fits only when extra is
    // smaller; for example, a lone C3 at the end leaves 1 byte against extra 1, and so it is
    // malformed.
    if (extra >= text.size() - pos)
        return MalformedBase + lead;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char next = byteAt(pos + k);
        if ((next & 0xC0) != 0x80)
            return MalformedBase + lead;
        // For C3 A9, cp starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9 ("é"), with a length
        // of 2.
        cp = (cp << 6) | (next & 0x3F);
    }
    // This rejects overlong forms (C0 80 gives 0, below 0x80), values above 0x10FFFF and the
    // surrogates.
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return MalformedBase + lead;
    length = extra + 1;
    return cp;
}

// The small letter of a Windows-1252 capital; any other character unchanged.
char32_t FoldCase(char32_t cp)
{
    if (cp >= U'A' && cp <= U'Z')
        return cp + 0x20;
    // For example, É (0xC9) becomes é (0xE9).
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)  // À-Þ without ×
        return cp + 0x20;
    if (cp == 0x160 || cp == 0x152 || cp == 0x17D)  // Š Œ Ž
        return cp + 1;
    if (cp == 0x178)  // Ÿ
        return 0xFF;
    return cp;
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 0;
        // DecodeAt always returns a length of at least 1, so the loop always advances.
        if (DecodeAt(text, pos, length) >= MalformedBase)
            return false;
        pos += length;
    }
    return true;
}

size_t Utf8CharCount(std::string_view text)
{
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) {
        size_t length = 0;
        DecodeAt(text, pos, length);
        pos += length;
    }
    return count;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    size_t posA = 0;
    size_t posB = 0;
    while (posA < a.size() && posB < b.size()) {
        size_t lengthA = 0;
        size_t lengthB = 0;
        const char32_t cpA = DecodeAt(a, posA, lengthA);
        const char32_t cpB = DecodeAt(b, posB, lengthB);
        // Malformed values are not folded, because they lie above 0x10FFFF, so they match only the
        // same byte.
        if (FoldCase(cpA) != FoldCase(cpB))
            return false;
        posA += lengthA;
        posB += lengthB;
    }
    return posA == a.size() && posB == b.size();
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b)
{
    size_t posA = 0;
    size_t posB = 0;
    while (posA < a.size() && posB < b.size()) {
        size_t lengthA = 0;
        size_t lengthB = 0;
        const char32_t cpA = FoldCase(DecodeAt(a, posA, lengthA));
        const char32_t cpB = FoldCase(DecodeAt(b, posB, lengthB));
        if (cpA != cpB)
            return cpA < cpB ? -1 : 1;
        posA += lengthA;
        posB += lengthB;
    }
    // "ab" against "ABc" gives -1, because a runs out first; "abc" against "ab" reaches return 1.
    if (posA == a.size())
        return posB == b.size() ? 0 : -1;
    return 1;
}

} // namespace vexa
