/*
 * Turns a module type and its raised status flags into one LED code. ChooseStatus looks up each
 * raised flag's severity in the row for that module type and keeps the highest. ColourOfSeverity
 * and StartingBlinkCount derive the colour and the first flash count from that severity. NextBlink
 * is then called on every timer tick with the same count variable, which it updates in place.
 * StatusHint gives the text for the chosen flag.
 */
#include "simulator/panels/StatusCode.h"

#include <array>
#include <cstddef>

namespace vexa::sim {

namespace {

using SeverityRow = std::array<uint8_t, StatusFlagCount>;

// By module type: HVQ, HVB, GJA, GJE, Nuv, GJA2, GJH, WYK8, GJF2, HZ2, WYK2.
constexpr std::array<SeverityRow, 11> Severities{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 11, 11, 14, 11, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 14, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 11, 11, 12, 13, 15, 19, 0, 0, 0, 0, 0, 0, 0},
    {0, 11, 11, 11, 11, 12, 13, 15, 19, 0, 0, 0, 0, 11, 0, 0},
    {0, 0, 0, 0, 0, 0, 11, 0, 0, 11, 11, 11, 11, 0, 0, 0},
    {0, 11, 11, 12, 14, 15, 13, 0, 19, 0, 0, 0, 0, 13, 0, 0},
    {0, 11, 11, 11, 11, 12, 13, 15, 19, 0, 0, 0, 0, 0, 11, 11},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

// Indexed by flag number; entry 0 also serves as the fallback for a flag out of range.
constexpr std::array<const char*, StatusFlagCount> Hints{
    "Status: Normal",
    "Status: I/O or Power error",
    "Status: I/O or Power error",
    "Status: Internal hardware error",
    "Status: I/O or Power error",
    "Status: Low/High temperature",
    "Status: CAN error",
    "Status: Address error",
    "Status: Internal software error",
    "Status: Radio error",
    "Status: Emergency stop",
    "Status: Battery Low",
    "Status: Address error",
    "Status: Internal hardware error",
    "Status: EGAS error",
    "Status: EGAS VREF error",
};

} // namespace

uint8_t FlagSeverity(uint8_t moduleType, int flag)
{
    // An unknown module type or flag gets severity 0, so ChooseStatus never picks it.
    if (moduleType >= Severities.size() || flag < 0 || flag >= StatusFlagCount)
        return 0;
    return Severities[moduleType][std::size_t(flag)];
}

const char* StatusHint(int flag)
{
    if (flag < 0 || flag >= StatusFlagCount)
        return Hints[0];
    return Hints[std::size_t(flag)];
}

TStatusChoice ChooseStatus(uint8_t moduleType, uint16_t flags)
{
    TStatusChoice choice;
    // Flags are scanned upwards and only a strictly higher severity replaces the choice, so ties
    // keep the lower flag. Example: module type 2, flags 0x0006: flag 1 gives 11 and is taken, and
    // flag 2's equal 11 is not.
    for (int flag = 0; flag < StatusFlagCount; ++flag) {
        if ((flags & (1u << flag)) == 0)
            continue;
        const uint8_t severity = FlagSeverity(moduleType, flag);
        if (severity > choice.Severity) {
            choice.Severity = severity;
            choice.Flag = flag;
        }
    }
    return choice;
}

TStatusColour ColourOfSeverity(uint8_t severity)
{
    // Severities 0, 10 and anything above 19 show the rest colour.
    if (severity >= 1 && severity <= 9)
        return TStatusColour::Warning;
    if (severity >= 11 && severity <= 19)
        return TStatusColour::Error;
    return TStatusColour::Rest;
}

int32_t StartingBlinkCount(uint8_t severity) { return severity >= 11 && severity <= 19 ? 10 : 0; }

TBlinkStep NextBlink(uint8_t severity, int32_t& blinkCount, bool litNow)
{
    TBlinkStep step;
    bool lit = litNow;
    // Fast blinks toggle every 150 ms without counting. Severity 0 keeps the 1.5 s rest interval
    // but still flips the state.
    if (severity == 9 || severity == 19) {
        step.Interval = FlashInterval;
    } else if (severity != 0) {
        // The count rises only on ticks that end a lit phase. Example: severity 13 starts at 10
        // and flashes at counts 10, 11 and 12. At 13 the test fails, the count returns to 10, and
        // a 1.5 s dark pause follows.
        if ((severity & 0x7F) > blinkCount) {
            step.Interval = FlashInterval;
            if (litNow)
                ++blinkCount;
        } else {
            // The code is complete: a dark pause follows.
            blinkCount = severity < 10 ? 0 : 10;
            // Forces the returned state dark for the pause.
            lit = true;
        }
    }
    step.Lit = !lit;
    return step;
}

} // namespace vexa::sim
