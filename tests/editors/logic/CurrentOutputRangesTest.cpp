// The ranges of a current or PWM output's mode values and output limits.

#include "editors/outputs/CurrentOutputRanges.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ModuleTypes.h"

#include <gtest/gtest.h>

using namespace vexa;
namespace CTI = CurrentTableIndex;

namespace {

// Limits of a GJA output: currents up to 1500 (min) and 2000 (max), slopes 10-900 and 20-800 (+), 30-700 and 40-600 (-).
TCurrentTable SampleTable()
{
    // The table is value-initialised, so every entry not set below is 0. That includes the min
    // currents of every mode except index 2.
    TCurrentTable t{};
    t[CTI::MaxMinCurrentPos] = 1500;
    t[CTI::MaxMaxCurrentPos] = 2000;
    t[CTI::MaxMinCurrentNeg] = 1200;
    t[CTI::MaxMaxCurrentNeg] = 1800;
    t[CTI::MinStartSlopePos] = 10;
    t[CTI::MaxStartSlopePos] = 900;
    t[CTI::MinStopSlopePos] = 20;
    t[CTI::MaxStopSlopePos] = 800;
    t[CTI::MinStartSlopeNeg] = 30;
    t[CTI::MaxStartSlopeNeg] = 700;
    t[CTI::MinStopSlopeNeg] = 40;
    t[CTI::MaxStopSlopeNeg] = 600;
    // Mode 3's min currents: factory 300 (+) and 250 (-), adjustable 400 (+) and 350 (-).
    t[CTI::MinCurrentPos + 2] = 300;
    t[CTI::MinCurrentNeg + 2] = 250;
    t[CTI::Adjustables + CTI::MinCurrentPos + 2] = 400;
    t[CTI::Adjustables + CTI::MinCurrentNeg + 2] = 350;
    return t;
}

// The field number, whether the adjustable set is asked for, and the expected bounds.
struct ModeCase {
    int field;
    bool adjustableSet;
    int16_t min;
    int16_t max;
};

class ModeValueRangeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeValueRangeTest, FollowsTheLimitsAndTheMinJustStored)
{
    const ModeCase& c = GetParam();
    const TValueRange range = ModeValueRange(SampleTable(), c.field, 2, c.adjustableSet);
    EXPECT_EQ(range.Min, c.min);
    EXPECT_EQ(range.Max, c.max);
}

// Every case uses mode 2. Field 0 (min current +) runs from 0 to MaxMinCurrentPos 1500. Field 1
// (max current +) starts at that mode's min current, 300 or 400 in the adjustable set, and ends at
// 2000. Fields 2 and 3 are the negative pair (1200; 250/350 to 1800). Fields 4 to 7 take both
// bounds from the slope limits, for example 5 gives 20 to 800. Fields 8 and 9 are 0 to 100 either
// way.
INSTANTIATE_TEST_SUITE_P(Fields, ModeValueRangeTest,
                         ::testing::Values(ModeCase{0, false, 0, 1500}, ModeCase{1, false, 300, 2000},
                                           ModeCase{1, true, 400, 2000}, ModeCase{2, false, 0, 1200},
                                           ModeCase{3, false, 250, 1800}, ModeCase{3, true, 350, 1800},
                                           ModeCase{4, false, 10, 900}, ModeCase{5, false, 20, 800},
                                           ModeCase{6, true, 30, 700}, ModeCase{7, true, 40, 600},
                                           ModeCase{8, false, 0, 100}, ModeCase{9, true, 0, 100}));

TEST(ModeValueRange, SlopeLimitsAllZeroAllowOnlyZero)
{
    TCurrentTable t{};
    // Slope fields take both bounds from the table, so an all-zero table leaves only 0.
    for (int field = 4; field < 8; ++field) {
        const TValueRange range = ModeValueRange(t, field, 0, false);
        EXPECT_EQ(range.Min, 0);
        EXPECT_EQ(range.Max, 0);
    }
}

TEST(ModeValueIndex, FactoryAndAdjustableSetsOfEveryGroup)
{
    // Each field owns a run of entries, one per mode, so the index is the start of that run plus
    // the mode. The adjustable set repeats this layout from CTI::Adjustables; field 9 of mode 3 is
    // 39 and its adjustable twin is 79, 40 entries on.
    EXPECT_EQ(ModeValueIndex(0, 0, false), CTI::MinCurrentPos);
    EXPECT_EQ(ModeValueIndex(1, 1, false), CTI::MaxCurrentPos + 1);
    EXPECT_EQ(ModeValueIndex(3, 2, false), CTI::MaxCurrentNeg + 2);
    EXPECT_EQ(ModeValueIndex(5, 3, true), CTI::Adjustables + CTI::StopSlopePos + 3);
    EXPECT_EQ(ModeValueIndex(9, 3, false), 39);
    EXPECT_EQ(ModeValueIndex(9, 3, true), 79);
}

struct ImaxCase {
    uint8_t kind;
    uint8_t moduleType;
    int16_t imax;
};

class LimitsImaxTest : public ::testing::TestWithParam<ImaxCase> {};

TEST_P(LimitsImaxTest, ByKindAndModuleType)
{
    const ImaxCase& c = GetParam();
    // PWM outputs are capped at 100 on every module type listed. Current outputs are capped at
    // 1500 on GJA, 3000 on WYK2 and 2000 on the other types listed.
    EXPECT_EQ(LimitsImax(c.kind, c.moduleType), c.imax);
}

INSTANTIATE_TEST_SUITE_P(Outputs, LimitsImaxTest,
                         ::testing::Values(ImaxCase{ctPWM, mtGJA, 100}, ImaxCase{ctPWM, mtWYK2, 100},
                                           ImaxCase{ctPWM, mtGJF2, 100}, ImaxCase{ctCOUT, mtGJA, 1500},
                                           ImaxCase{ctCOUT, mtWYK2, 3000}, ImaxCase{ctCOUT, mtHVQ, 2000},
                                           ImaxCase{ctCOUT, mtGJA2, 2000}, ImaxCase{ctCOUT, mtGJF2, 2000}));

TEST(LimitWords, InTheDialogsOrder)
{
    // After the four current words, the dialog lists each direction's slopes as min start, min
    // stop, max start, max stop. That is not the table's own order.
    const int expected[LimitWordCount] = {CTI::MaxMinCurrentPos, CTI::MaxMaxCurrentPos, CTI::MaxMinCurrentNeg,
                                          CTI::MaxMaxCurrentNeg, CTI::MinStartSlopePos, CTI::MinStopSlopePos,
                                          CTI::MaxStartSlopePos, CTI::MaxStopSlopePos, CTI::MinStartSlopeNeg,
                                          CTI::MinStopSlopeNeg,  CTI::MaxStartSlopeNeg, CTI::MaxStopSlopeNeg};
    for (int word = 0; word < LimitWordCount; ++word)
        EXPECT_EQ(LimitWordIndex(word), expected[word]) << word;
}

TEST(LimitWordRange, MaxMaxStartsAtTheMaxMinOfItsDirection)
{
    TCurrentTable words{};
    words[CTI::MaxMinCurrentPos] = 200;
    words[CTI::MaxMinCurrentNeg] = 500;
    // Checks one limit word's range for the given imax, naming the word on failure.
    const auto check = [&](int word, int16_t imax, int16_t min, int16_t max) {
        const TValueRange range = LimitWordRange(words, word, imax);
        EXPECT_EQ(range.Min, min) << word;
        EXPECT_EQ(range.Max, max) << word;
    };
    // MaxMin words run from 0 to imax. MaxMax words start at the MaxMin of their own direction
    // (200 for +, 500 for -) and end at imax. Slope words ignore imax and span 0 to 32000.
    check(0, 1500, 0, 1500);
    check(1, 2000, 200, 2000);
    check(2, 100, 0, 100);
    check(3, 2000, 500, 2000);
    for (int word = 4; word < LimitWordCount; ++word)
        check(word, 2000, 0, 32000);
}

} // namespace
