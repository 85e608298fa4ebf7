#pragma once
// The unscrambler of the application codes that old application files and old
// masters keep. A 16-bit state starts at StartKey; each scrambled byte c gives the
// plain byte c XOR (high byte of the state), then the state becomes
// (state + c) * Multiplier + Addend, modulo 65536.
//
// The three constants are a setting (OldCodeScrambleKey) whose defaults are this
// program's own; codes that other tools scrambled with other constants do not
// come out readable unless the setting is changed to theirs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

struct TScrambleKey {
    uint16_t StartKey = 0xB7E1;
    uint16_t Multiplier = 0x9E37;
    uint16_t Addend = 0x7F4A;
};

// The constants every caller passes unless it names others: the built-in
// defaults until the program changes them.
extern TScrambleKey OldCodeScrambleKey;

// Unscrambles the first count bytes of input into output. Raises
// std::out_of_range when either buffer is shorter than count.
void DescrambleBuffer(std::span<const uint8_t> input, std::span<uint8_t> output, size_t count,
                      const TScrambleKey& key = OldCodeScrambleKey);
// Unscrambles all of input.
std::vector<uint8_t> DescrambleBuffer(std::span<const uint8_t> input, const TScrambleKey& key = OldCodeScrambleKey);
// The same over the bytes of a text (raw bytes, no code-page conversion); the
// result has the same length.
std::string DescrambleString(std::string_view text, const TScrambleKey& key = OldCodeScrambleKey);

} // namespace vexa
