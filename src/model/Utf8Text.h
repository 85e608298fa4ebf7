#pragma once
// Small helpers over UTF-8 texts: validity, length in characters and the letter
// case of the Windows-1252 letters.

#include <cstddef>
#include <string_view>

namespace vexa {

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);
// Number of characters (code points); a malformed byte counts as one character.
size_t Utf8CharCount(std::string_view text);
// Equality without regard to letter case, as the Windows-1252 letters know it:
// A-Z, the accented Latin-1 letters, Š Œ Ž Ÿ. Other characters compare exactly;
// malformed bytes compare as themselves.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
// Order without regard to letter case (the same folding), character by character
// by code point; a text that is the start of another comes first. Negative when
// a comes before b, 0 when they are the same text but for case, else positive.
int CompareTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace vexa
