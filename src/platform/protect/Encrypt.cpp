#include "platform/protect/Encrypt.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace vexa {

namespace {

// Keeps our transform apart from any other use of SHA-256 over the same text.
// Changing it would make every stored application code unrecognisable.
constexpr std::string_view DomainPrefix = "VEXA application code transform 1\n";

} // namespace

void Encrypt(const uint8_t* input, size_t inputLength, uint8_t* output, size_t outputLength)
{
    sha256_ctx context{};
    sha256_init(&context);
    sha256_update(&context, DomainPrefix.size(), reinterpret_cast<const uint8_t*>(DomainPrefix.data()));
    if (inputLength > 0)
        sha256_update(&context, inputLength, input);
    std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());

    const size_t taken = std::min(outputLength, digest.size());
    std::copy_n(digest.begin(), taken, output);
    std::fill(output + taken, output + outputLength, uint8_t{0});
}

} // namespace vexa
