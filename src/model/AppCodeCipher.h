#pragma once
// The cipher of the entries of "AppCodes.ini".
//
// Key: the SHA-256 digest of the pass text (its UTF-8 bytes); all 32 bytes of the
// digest are the Blowfish key. Plain text: the UTF-8 bytes of the code, padded
// with NUL bytes to a multiple of the 8-byte Blowfish block (no padding when it
// already is one; the empty text stays empty). Each block is enciphered on its
// own (ECB) and the result is written as standard Base64 with '=' padding.
// Deciphering strips the trailing NUL bytes again.
//
// The pass text is built into the program (a setting may replace it), so the
// cipher keeps the codes from being read at a glance, not from a determined
// reader; the file's owner-only permissions guard it. Files enciphered with
// another pass text or another key derivation cannot be read.

#include <string>
#include <string_view>

namespace vexa {

// The pass text used unless the program's settings name another.
inline constexpr std::string_view DefaultAppCodePassText = "VEXA known application codes / 5d1f9c3e";

// The code enciphered under the pass text, as Base64 text. A text that holds a NUL
// byte, or a pass text whose digest Blowfish rejects as a weak key, raises
// EAppCodeError.
std::string EncryptText(std::string_view text, std::string_view passText = DefaultAppCodePassText);
// The code back from the Base64 text. Text that is not Base64, not whole blocks,
// or that deciphers to anything but a UTF-8 text without NULs (a sign of another
// pass text or a damaged entry) raises EAppCodeError.
std::string DecryptText(std::string_view text, std::string_view passText = DefaultAppCodePassText);

} // namespace vexa
