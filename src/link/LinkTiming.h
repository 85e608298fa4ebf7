#pragma once
// The link's arithmetic: the set-baud code of a rate, the reply time-out of a
// request and the timer's 1/18 s tick. Every time is a 32-bit count of
// milliseconds (long flash waits and modem surcharges do not wrap).

#include <cstdint>

namespace vexa {

// The code command 21 carries for a rate, matched by the rate's hundreds.
uint8_t BaudCode(int32_t rate);

// The time the master has to answer a request of dataLength bytes: the caller's
// extra time plus ten bit times per byte at the port rate; over a modem also at
// the connection rate, plus 4500 ms. A rate of 0 (a modem that is not connected)
// adds nothing instead of dividing by zero.
uint32_t ReplyTimeoutFor(uint32_t extraTimeout, uint16_t dataLength, int32_t portRate, bool modem,
                         int32_t modemRate);

// The time the largest frame a master may send (1500 bytes) takes on the line
// at ten bit times per byte, as ReplyTimeoutFor counts it: over a modem on both
// lines, with the modem's surcharge.
uint32_t LargestFrameLineTime(int32_t portRate, bool modem, int32_t modemRate);

// The timer counts ticks of 1/18 s: a time-out becomes time-out * 18 / 1000 ticks
// (at least one), and the wait is that many ticks.
uint32_t TimerTicks(uint32_t milliseconds);
uint32_t TimerMilliseconds(uint32_t milliseconds);

} // namespace vexa
