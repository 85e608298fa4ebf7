/*
 * Unscrambles bytes with a small state machine. Each public function starts it fresh from the
 * key's start value, so every call is independent and the order of the bytes matters.
 */
#include "model/Descrambler.h"

#include <stdexcept>

namespace vexa {

TScrambleKey OldCodeScrambleKey;

namespace {

class TDescrambleState {
public:
    explicit TDescrambleState(const TScrambleKey& key) : key_(key), state_(key.StartKey) {}

    uint8_t Next(uint8_t scrambled)
    {
        // With the default key, a first scrambled byte of 0x41 gives 0x41 ^ 0xB7 = 0xF6. The state
        // then advances from the scrambled byte, not the plain one.
        const auto plain = static_cast<uint8_t>(scrambled ^ (state_ >> 8));
        // Unsigned 32-bit arithmetic wraps without fault; its low 16 bits are the
        // result modulo 65536.
        const uint32_t next = (uint32_t{state_} + scrambled) * key_.Multiplier + key_.Addend;
        state_ = static_cast<uint16_t>(next);
        return plain;
    }

private:
    TScrambleKey key_;
    uint16_t state_;
};

} // namespace

void DescrambleBuffer(std::span<const uint8_t> input, std::span<uint8_t> output, size_t count,
                      const TScrambleKey& key)
{
    // The check runs before any byte is written, so a failing call leaves output untouched.
    if (count > input.size() || count > output.size())
        throw std::out_of_range("descramble count exceeds the buffer");
    TDescrambleState state(key);
    for (size_t i = 0; i < count; ++i)
        output[i] = state.Next(input[i]);
}

std::vector<uint8_t> DescrambleBuffer(std::span<const uint8_t> input, const TScrambleKey& key)
{
    std::vector<uint8_t> output(input.size());
    DescrambleBuffer(input, output, input.size(), key);
    return output;
}

std::string DescrambleString(std::string_view text, const TScrambleKey& key)
{
    std::string result(text.size(), '\0');
    TDescrambleState state(key);
    for (size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(state.Next(static_cast<uint8_t>(text[i])));
    return result;
}

} // namespace vexa
