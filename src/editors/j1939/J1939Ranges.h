#pragma once
// The numbers behind the J1939 pages, without any widget: the largest raw
// value and the highest data offset of a J1939 signal by its formatting, the
// type shown for a stored standard length code, and the raw maximum that a
// resolution per bit gives for a scaled range.

#include <cstdint>

namespace vexa {

// The standard formats of an analog signal: the type choice's index.
inline constexpr int J1939OneByte = 0, J1939TwoBytes = 1, J1939FourBytes = 2;
// Data lengths in bits without standard formatting.
inline constexpr uint32_t J1939ShortestBits = 1, J1939LongestBits = 32;
// The largest suspect parameter number: 19 bits.
inline constexpr uint32_t J1939LargestSpn = (1u << 19) - 1;

// The largest raw value of a standard-formatted analog signal: 250, 64255 or
// 4211081215 (any index but 1 and 2 counts as one byte).
uint64_t StandardRawMaximum(int typeIndex);
// The largest raw value of a signal of bits bits (1 to 32): 2^bits - 1.
uint64_t RawMaximumOfBits(uint32_t bits);
// The highest data offset (bytes) of a standard-formatted analog signal: 8, 7 or 5.
uint32_t StandardHighestOffset(int typeIndex);
// The highest data offset (bits) of a signal of bits bits: 65 - bits.
uint32_t HighestOffsetOfBits(uint32_t bits);
// The highest data offset (bits) of a digital signal: 63 standard, else 64.
uint32_t DigitalHighestOffset(bool standard);
// The type choice's index for a stored standard length code (1, 2, 3 for 1,
// 2, 4 bytes): the code minus 1, at most 2 (-1 for a code of 0).
int StandardTypeIndex(uint32_t lengthCode);
// The length code stored for the type choice's index.
uint32_t StandardLengthCode(int typeIndex);

// The raw maximum of a J1939 range: round((scaledMax - scaledMin) / 256 /
// resolution), halves to even; scaledMin and scaledMax are 24.8 fixed point.
struct TJ1939RawMaximum {
    enum TResult { Ok, ResolutionNotPositive, DoesNotFit };
    TResult result = Ok;
    uint32_t rawMax = 0;
};
TJ1939RawMaximum CalculateRawMaximum(float resolution, int32_t scaledMin, int32_t scaledMax);

} // namespace vexa
