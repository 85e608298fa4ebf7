// The status LED's choice of flag, colour and blink code.
#include "model/ModuleTypes.h"
#include "simulator/panels/StatusCode.h"

#include <gtest/gtest.h>

#include <string>

using namespace vexa;
using namespace vexa::sim;

namespace {

// Sets bit n for each listed n, e.g. {5, 3} gives 0x28; a repeated flag only sets its bit again.
uint16_t Flags(std::initializer_list<int> raised)
{
    uint16_t flags = 0;
    for (int flag : raised)
        flags = uint16_t(flags | (1u << flag));
    return flags;
}

// Plays the timer from a freshly chosen code (LED dark) until the first pause
// of 1.5 s and counts the flashes it showed.
int FlashesOfOneCode(uint8_t severity)
{
    // The LED starts dark, as it is when a new code has just been chosen.
    int32_t count = StartingBlinkCount(severity);
    bool lit = false;
    int flashes = 0;
    // The 100-tick cap makes a code that never reaches the rest interval return -1 and fail its
    // check, instead of looping forever.
    for (int tick = 0; tick < 100; ++tick) {
        const TBlinkStep step = NextBlink(severity, count, lit);
        // A flash is counted on each dark-to-lit step at the flash interval; a step at the rest
        // interval ends the count without adding to it.
        if (!lit && step.Lit && step.Interval == FlashInterval)
            ++flashes;
        lit = step.Lit;
        if (step.Interval == RestInterval)
            return flashes;
    }
    return -1;
}

} // namespace

// Severity depends on both flag and module type: flag 5 rates 12 on mtGJA but nothing on mtHVQ,
// where the mask reads as Normal. Of {5, 3} the higher severity (flag 3, 14) wins; for {1, 4},
// {14, 15} and {10, 9} the lower flag is chosen. The hint follows the chosen flag alone, so flags
// 3 and 13 share a text.
TEST(StatusCode, ChoosesTheHighestSeverityAndTheLowerFlagOnATie)
{
    struct Case {
        uint8_t type;
        std::initializer_list<int> raised;
        int severity;
        int flag;
        const char* hint;
        TStatusColour colour;
    };
    const Case cases[] = {
        {mtGJA, {5}, 12, 5, "Status: Low/High temperature", TStatusColour::Error},
        {mtGJA, {5, 3}, 14, 3, "Status: Internal hardware error", TStatusColour::Error},
        {mtGJA, {1, 4}, 11, 1, "Status: I/O or Power error", TStatusColour::Error},
        {mtGJA, {7}, 0, 0, "Status: Normal", TStatusColour::Rest},
        {mtGJF2, {14, 15}, 11, 14, "Status: EGAS error", TStatusColour::Error},
        {mtNuv, {8}, 19, 8, "Status: Internal software error", TStatusColour::Error},
        {mtGJH, {10, 9}, 11, 9, "Status: Radio error", TStatusColour::Error},
        {mtHVQ, {3, 5}, 0, 0, "Status: Normal", TStatusColour::Rest},
        {mtWYK8, {13}, 13, 13, "Status: Internal hardware error", TStatusColour::Error},
    };
    for (const Case& c : cases) {
        const TStatusChoice choice = ChooseStatus(c.type, Flags(c.raised));
        EXPECT_EQ(choice.Severity, c.severity) << int(c.type);
        EXPECT_EQ(choice.Flag, c.flag) << int(c.type);
        EXPECT_EQ(std::string(StatusHint(choice.Flag)), c.hint) << int(c.type);
        EXPECT_EQ(ColourOfSeverity(choice.Severity), c.colour) << int(c.type);
    }
    // Together with the cases above, 0 and 10 map to Rest, 3 and 9 to Warning, and 11 to 19 to
    // Error.
    EXPECT_EQ(ColourOfSeverity(3), TStatusColour::Warning);
    EXPECT_EQ(ColourOfSeverity(9), TStatusColour::Warning);
    EXPECT_EQ(ColourOfSeverity(10), TStatusColour::Rest);
}

// As these cases show, a severity of 11 to 14 flashes severity minus 10 times, while 3 flashes
// three times.
TEST(StatusCode, BlinkCodesFlashTheirNumberThenPause)
{
    EXPECT_EQ(FlashesOfOneCode(12), 2);
    EXPECT_EQ(FlashesOfOneCode(14), 4);
    EXPECT_EQ(FlashesOfOneCode(11), 1);
    EXPECT_EQ(FlashesOfOneCode(3), 3);
}

// With severity 0 the LED toggles at the rest interval, lit from dark and dark from lit. Severity
// 19 from a count of 10 stays at the flash interval for 30 ticks, so it never pauses.
TEST(StatusCode, RestingAndFastBlinking)
{
    int32_t count = 0;
    TBlinkStep step = NextBlink(0, count, false);
    EXPECT_EQ(step.Interval, RestInterval);
    EXPECT_TRUE(step.Lit);
    step = NextBlink(0, count, true);
    EXPECT_FALSE(step.Lit);
    count = 10;
    for (int tick = 0; tick < 30; ++tick) {
        step = NextBlink(19, count, tick % 2 == 1);
        EXPECT_EQ(step.Interval, FlashInterval);
    }
    // Severity 9, a Warning, also steps at the flash interval.
    EXPECT_EQ(NextBlink(9, count, false).Interval, FlashInterval);
}
