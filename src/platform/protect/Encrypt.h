#pragma once
// The one-way transform behind application codes: a text's bytes become a fixed
// number of bytes from which the text cannot be recovered. Equal inputs give
// equal outputs on every machine and in every program of the suite, since the
// transform is what application files store and compare.

#include <cstddef>
#include <cstdint>

namespace vexa {

// Transforms inputLength bytes into outputLength bytes: the first bytes of a
// SHA-256 digest over a fixed prefix of our own followed by the input. Output
// beyond the 32 bytes of the digest is zero.
void Encrypt(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength);

} // namespace vexa
