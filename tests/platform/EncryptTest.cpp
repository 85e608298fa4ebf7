/*
 * Tests Encrypt, which writes an output of any requested length derived from a byte buffer. The
 * same input always gives the same bytes, and inputs that differ in one byte or in length give
 * different bytes. The requested length only decides how many bytes are written.
 */
#include "platform/protect/Encrypt.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using namespace vexa;

namespace {

std::array<uint8_t, 16> Transform16(const std::string& text)
{
    std::array<uint8_t, 16> output{};
    Encrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), output.data(), output.size());
    return output;
}

} // namespace

TEST(EncryptTest, IsDeterministicAndTellsInputsApart)
{
    EXPECT_EQ(Transform16("secret"), Transform16("secret"));
    EXPECT_NE(Transform16("secret"), Transform16("secreT"));
    // The length passed is what counts, so a trailing NUL makes a different input.
    EXPECT_NE(Transform16("secret"), Transform16(std::string("secret\0", 7)));
    EXPECT_NE(Transform16("a"), (std::array<uint8_t, 16>{}));
}

TEST(EncryptTest, ShorterOutputIsThePrefixAndOutputBeyondTheDigestIsZero)
{
    const std::string text = "pump-station-7";
    const auto sixteen = Transform16(text);

    std::array<uint8_t, 8> eight{};
    Encrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), eight.data(), eight.size());
    EXPECT_TRUE(std::equal(eight.begin(), eight.end(), sixteen.begin()));

    std::array<uint8_t, 40> forty{};
    forty.fill(0xEE);
    Encrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), forty.data(), forty.size());
    EXPECT_TRUE(std::equal(sixteen.begin(), sixteen.end(), forty.begin()));
    // Output past 32 bytes is zeroed, even over the 0xEE fill.
    for (size_t i = 32; i < forty.size(); ++i)
        EXPECT_EQ(forty[i], 0) << i;
}
