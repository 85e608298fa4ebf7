/*
 * Pure arithmetic with no state: rates map to set-baud codes, byte counts map to line times, and
 * milliseconds map to whole 1/18 s timer ticks, with 64-bit intermediates capped to 32 bits only
 * at the end.
 */
#include "link/LinkTiming.h"

#include "model/IDPMsg.h"

#include <algorithm>
#include <limits>

namespace vexa {

uint8_t BaudCode(int32_t rate)
{
    // Only the hundreds count, so 57600 and 57699 both give code 4. Any unlisted rate, 38400 among
    // them, gives 3.
    switch (rate / 100) {
    case 96:
        return 1;
    case 144:
        return 6;
    case 192:
        return 2;
    case 288:
        return 7;
    case 336:
        return 8;
    case 576:
        return 4;
    case 640:
        return 9;
    case 1152:
        return 5;
    default:
        return 3;
    }
}

namespace {

uint64_t LineTime(uint16_t dataLength, int32_t rate)
{
    // Ten bit times per byte, in milliseconds: 1500 bytes at 57600 baud give 1500*10000/57600 =
    // 260 ms, rounded down.
    return rate > 0 ? uint64_t(dataLength) * 10000u / uint64_t(rate) : 0;
}

} // namespace

uint32_t ReplyTimeoutFor(uint32_t extraTimeout, uint16_t dataLength, int32_t portRate, bool modem,
                         int32_t modemRate)
{
    uint64_t total = uint64_t(extraTimeout) + LineTime(dataLength, portRate);
    if (modem)
        total += LineTime(dataLength, modemRate) + 4500;
    return static_cast<uint32_t>(std::min<uint64_t>(total, std::numeric_limits<uint32_t>::max()));
}

uint32_t LargestFrameLineTime(int32_t portRate, bool modem, int32_t modemRate)
{
    return ReplyTimeoutFor(0, MaxFrameSize, portRate, modem, modemRate);
}

uint32_t TimerTicks(uint32_t milliseconds)
{
    // Example: 250 ms gives 250*18/1000 = 4 ticks. Anything under 56 ms would give 0 ticks and is
    // raised to 1.
    return std::max<uint32_t>(1, static_cast<uint32_t>(uint64_t(milliseconds) * 18 / 1000));
}

uint32_t TimerMilliseconds(uint32_t milliseconds)
{
    // Converts the ticks back to milliseconds, rounding to nearest: 4 ticks give (4000+17)/18 =
    // 223 ms. The actual wait can therefore differ from the requested 250.
    return static_cast<uint32_t>((uint64_t(TimerTicks(milliseconds)) * 1000 + 17) / 18);
}

} // namespace vexa
