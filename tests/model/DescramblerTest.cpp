/*
 * Checks that DescrambleBuffer and DescrambleString undo a local Scramble for several key
 * constants, that a count too large for either buffer throws and leaves the short output
 * untouched, and that the process-wide OldCodeScrambleKey is the key used by calls that pass none.
 */
#include "model/Descrambler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vexa;

namespace {

// Scrambles as the old tools did: each output byte c is the plain byte XOR the
// state's high byte, and the state then moves on with c.
std::vector<uint8_t> Scramble(const std::vector<uint8_t>& plain, const TScrambleKey& key)
{
    std::vector<uint8_t> scrambled;
    uint16_t state = key.StartKey;
    for (uint8_t p : plain) {
        const auto c = static_cast<uint8_t>(p ^ (state >> 8));
        scrambled.push_back(c);
        // The state moves on with the scrambled byte, not the plain one, so a descrambler can
        // follow it from its input alone; the cast keeps the arithmetic modulo 2^16, which matters
        // for the all-ones key.
        state = static_cast<uint16_t>((uint32_t{state} + c) * key.Multiplier + key.Addend);
    }
    return scrambled;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> EveryByteValue()
{
    // Descending from 255 to 0, so every byte value occurs once.
    std::vector<uint8_t> all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<uint8_t>(255 - b));
    return all;
}

} // namespace

TEST(DescramblerTest, UndoesTheScrambleForAnyConstants)
{
    // Zero and all-ones constants test a degenerate and an overflowing state update; the empty
    // input must give an empty result.
    const std::vector<TScrambleKey> keys = {TScrambleKey{}, {0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, {0x1234, 3, 1}};
    const std::vector<std::vector<uint8_t>> inputs = {{}, Bytes("SECRET"), Bytes("ABCDEFGHIJKLMNO"), EveryByteValue()};
    for (const TScrambleKey& key : keys)
        for (const std::vector<uint8_t>& plain : inputs) {
            const std::vector<uint8_t> scrambled = Scramble(plain, key);
            EXPECT_EQ(DescrambleBuffer(scrambled, key), plain) << key.StartKey << ' ' << plain.size();
            const std::string text(scrambled.begin(), scrambled.end());
            EXPECT_EQ(Bytes(DescrambleString(text, key)), plain);
        }
}

TEST(DescramblerTest, TheDefaultConstantsHideTheText)
{
    const std::vector<uint8_t> plain = Bytes("ABCDEFGHIJKLMNO");
    const std::vector<uint8_t> scrambled = Scramble(plain, TScrambleKey{});
    EXPECT_NE(scrambled, plain);
    EXPECT_EQ(DescrambleBuffer(scrambled), plain);
    // A key other than the one used gives other bytes, so the default constants really take part.
    EXPECT_NE(DescrambleBuffer(scrambled, {0x1234, 3, 1}), plain);
}

TEST(DescramblerTest, CountIsBoundedByBothBuffers)
{
    const std::vector<uint8_t> plain = Bytes("SECRET");
    const std::vector<uint8_t> scrambled = Scramble(plain, TScrambleKey{});
    std::vector<uint8_t> output(8, 0xEE);
    // Only the first four bytes are written; the rest of the output keeps 0xEE.
    DescrambleBuffer(scrambled, output, 4);
    EXPECT_EQ(output, (std::vector<uint8_t>{'S', 'E', 'C', 'R', 0xEE, 0xEE, 0xEE, 0xEE}));

    std::vector<uint8_t> small(3);
    // Count 4 exceeds the 3-byte output and count 7 the 6-byte input; both throw, and the small
    // output stays zeroed.
    EXPECT_THROW(DescrambleBuffer(scrambled, small, 4), std::out_of_range);
    EXPECT_THROW(DescrambleBuffer(scrambled, output, 7), std::out_of_range);
    EXPECT_EQ(small, std::vector<uint8_t>(3, 0));
}

TEST(DescramblerTest, TheSettingChangesTheConstantsOfEveryCaller)
{
    const TScrambleKey other{0x0102, 0x0304, 0x0506};
    const std::vector<uint8_t> plain = Bytes("OTHERTOOL");
    const std::vector<uint8_t> scrambled = Scramble(plain, other);
    EXPECT_NE(DescrambleBuffer(scrambled), plain);

    // The key is saved and put back with no ASSERT in between, so the restore always runs and
    // later tests see the default again.
    const TScrambleKey saved = OldCodeScrambleKey;
    OldCodeScrambleKey = other;
    EXPECT_EQ(DescrambleBuffer(scrambled), plain);
    EXPECT_EQ(Bytes(DescrambleString(std::string(scrambled.begin(), scrambled.end()))), plain);
    OldCodeScrambleKey = saved;
    EXPECT_EQ(OldCodeScrambleKey.StartKey, TScrambleKey{}.StartKey);
}
