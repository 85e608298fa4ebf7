/*
 * Enciphers and deciphers application code texts. MakeCipher turns the pass text into a Blowfish
 * key through SHA-256. EncryptText pads the bytes to whole blocks and Base64-encodes the result;
 * DecryptText undoes each step and then checks the plain text. Every call builds its own cipher
 * context, so calls share no state, and every failure surfaces as EAppCodeError.
 */
#include "model/AppCodeCipher.h"

#include "model/Exceptions.h"
#include "model/Utf8Text.h"

#include <nettle/base64.h>
#include <nettle/blowfish.h>
#include <nettle/sha2.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vexa {

namespace {

constexpr const char* UnreadableCodeText = "An entry of the application code file cannot be deciphered.";

blowfish_ctx MakeCipher(std::string_view passText)
{
    std::array<uint8_t, SHA256_DIGEST_SIZE> key{};
    sha256_ctx digest{};
    sha256_init(&digest);
    sha256_update(&digest, passText.size(), reinterpret_cast<const uint8_t*>(passText.data()));
    sha256_digest(&digest, key.size(), key.data());

    blowfish_ctx cipher{};
    // blowfish_set_key returns 0 when the key is weak; the cipher context is then dropped and the
    // error is raised.
    if (blowfish_set_key(&cipher, key.size(), key.data()) == 0)
        throw EAppCodeError("The pass text of the application code file gives a weak cipher key.");
    return cipher;
}

std::vector<uint8_t> PadToBlocks(std::string_view text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // With 8-byte blocks, 13 bytes leave a rest of 5, so 3 NULs are added to reach 16. A text of
    // 16 bytes stays at 16.
    const size_t rest = bytes.size() % BLOWFISH_BLOCK_SIZE;
    if (rest != 0)
        bytes.resize(bytes.size() + BLOWFISH_BLOCK_SIZE - rest, 0);
    return bytes;
}

std::string ToBase64(const std::vector<uint8_t>& bytes)
{
    // The raw encoder writes exactly BASE64_ENCODE_RAW_LENGTH characters, '=' padding included, so
    // nothing needs trimming. For example, 16 bytes give 24 characters.
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

std::vector<uint8_t> FromBase64(std::string_view text)
{
    // BASE64_DECODE_LENGTH gives an upper bound. length ends as the number of bytes actually
    // decoded, and the vector is cut to that size.
    std::vector<uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx decoder{};
    base64_decode_init(&decoder);
    size_t length = bytes.size();
    if (!base64_decode_update(&decoder, &length, bytes.data(), text.size(), text.data()) ||
        !base64_decode_final(&decoder))
        throw EAppCodeError(UnreadableCodeText);
    bytes.resize(length);
    return bytes;
}

} // namespace

std::string EncryptText(std::string_view text, std::string_view passText)
{
    // NULs are refused because deciphering strips trailing NULs and rejects inner ones, so a NUL
    // could never come back out.
    if (text.find('\0') != std::string_view::npos)
        throw EAppCodeError("An application code cannot hold a NUL character.");
    const blowfish_ctx cipher = MakeCipher(passText);
    std::vector<uint8_t> bytes = PadToBlocks(text);
    blowfish_encrypt(&cipher, bytes.size(), bytes.data(), bytes.data());
    return ToBase64(bytes);
}

std::string DecryptText(std::string_view text, std::string_view passText)
{
    std::vector<uint8_t> bytes = FromBase64(text);
    // The decoded bytes must fill whole 8-byte blocks for Blowfish to process them. This is
    // checked before any key is derived.
    if (bytes.size() % BLOWFISH_BLOCK_SIZE != 0)
        throw EAppCodeError(UnreadableCodeText);
    const blowfish_ctx cipher = MakeCipher(passText);
    blowfish_decrypt(&cipher, bytes.size(), bytes.data(), bytes.data());
    // Stripping removes only the padding: no real code ends in NUL, since EncryptText refuses
    // NULs.
    while (!bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
    std::string plain(bytes.begin(), bytes.end());
    // Bytes deciphered under a wrong pass text, or from a damaged entry, are usually caught here
    // by a NUL or invalid UTF-8, so they are not returned as a code.
    if (plain.find('\0') != std::string::npos || !IsValidUtf8(plain))
        throw EAppCodeError(UnreadableCodeText);
    return plain;
}

} // namespace vexa
