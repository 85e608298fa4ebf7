#pragma once
// The status LED of a simulated module: which raised status flag it shows,
// in which colour, and the blink code that the 1.5 s / 150 ms timer plays.

#include <cstdint>

namespace vexa::sim {

inline constexpr int StatusFlagCount = 16;
inline constexpr int RestInterval = 1500; // ms
inline constexpr int FlashInterval = 150; // ms

// 0: the flag leaves the LED alone; 1-8 warning codes, 9 fast warning blink,
// 11-18 error codes, 19 fast error blink.
uint8_t FlagSeverity(uint8_t moduleType, int flag);
// "Status: ..." of a flag.
const char* StatusHint(int flag);

enum class TStatusColour { Rest, Warning, Error };

// The highest severity among the raised flags (bits of `flags`) and its flag;
// equal severities keep the lower flag. Severity 0 and flag 0 when none counts.
struct TStatusChoice {
    uint8_t Severity = 0;
    int Flag = 0;
};
TStatusChoice ChooseStatus(uint8_t moduleType, uint16_t flags);
TStatusColour ColourOfSeverity(uint8_t severity);
// The flash count a new code starts with: 10 for error codes, else 0.
int32_t StartingBlinkCount(uint8_t severity);

// One tick of the status timer: the next interval and whether the LED ends lit.
struct TBlinkStep {
    int Interval = RestInterval;
    bool Lit = false;
};
TBlinkStep NextBlink(uint8_t severity, int32_t& blinkCount, bool litNow);

} // namespace vexa::sim
