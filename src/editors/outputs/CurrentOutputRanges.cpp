/*
 * Maps the ten mode values and the twelve limit words onto slots of a channel's current table, and
 * gives each its allowed range. Mode ranges read their limits from that same table, while limit
 * ranges rest on the output's largest current from LimitsImax, so the Properties page and the
 * limits dialog check against one table.
 */
#include "editors/outputs/CurrentOutputRanges.h"

#include "model/ChannelKinds.h"
#include "model/Channel.h"
#include "model/ModuleTypes.h"

namespace vexa {

namespace CTI = CurrentTableIndex;

namespace {

// Base slot of each mode value; mode and set are added as offsets, so the four modes of one value
// in one set sit in consecutive slots.
constexpr std::array<int, ModeValueCount> ModeValueGroups{
    CTI::MinCurrentPos,  CTI::MaxCurrentPos, CTI::MinCurrentNeg,  CTI::MaxCurrentNeg,  CTI::StartSlopePos,
    CTI::StopSlopePos,   CTI::StartSlopeNeg, CTI::StopSlopeNeg,   CTI::FineControlPos, CTI::FineControlNeg};

constexpr int16_t FineControlMax = 100;
constexpr int16_t LongestSlope = 32000;
constexpr int16_t PwmImax = 100;
constexpr int16_t GjaImax = 1500;
constexpr int16_t Wyk2Imax = 3000;
constexpr int16_t OtherImax = 2000;

} // namespace

int ModeValueIndex(int field, int mode, bool adjustableSet)
{
    // at() throws for a field outside 0..9. Example: field 1, mode 2, adjustable set gives
    // MaxCurrentPos + 2 + Adjustables.
    return ModeValueGroups.at(static_cast<size_t>(field)) + mode + (adjustableSet ? CTI::Adjustables : 0);
}

TValueRange ModeValueRange(const TCurrentTable& t, int field, int mode, bool adjustableSet)
{
    switch (field) {
    case 0:
        return {0, t[CTI::MaxMinCurrentPos]};
    case 1:
        // A max current may not fall below the min current stored for the same mode and set, so
        // that min must be in the table before this is checked.
        return {t[static_cast<size_t>(ModeValueIndex(0, mode, adjustableSet))], t[CTI::MaxMaxCurrentPos]};
    case 2:
        return {0, t[CTI::MaxMinCurrentNeg]};
    case 3:
        return {t[static_cast<size_t>(ModeValueIndex(2, mode, adjustableSet))], t[CTI::MaxMaxCurrentNeg]};
    case 4:
        return {t[CTI::MinStartSlopePos], t[CTI::MaxStartSlopePos]};
    case 5:
        return {t[CTI::MinStopSlopePos], t[CTI::MaxStopSlopePos]};
    case 6:
        return {t[CTI::MinStartSlopeNeg], t[CTI::MaxStartSlopeNeg]};
    case 7:
        return {t[CTI::MinStopSlopeNeg], t[CTI::MaxStopSlopeNeg]};
    default:
        return {0, FineControlMax};
    }
}

int LimitWordIndex(int word) { return CTI::MaxMinCurrentPos + word; }

int16_t LimitsImax(uint8_t kind, uint8_t moduleType)
{
    // The kind is checked first, so a PWM output gets 100 whatever its module type.
    if (kind == ctPWM)
        return PwmImax;
    switch (moduleType) {
    case mtGJA:
        return GjaImax;
    case mtWYK2:
        return Wyk2Imax;
    default:
        return OtherImax;
    }
}

TValueRange LimitWordRange(const TCurrentTable& words, int word, int16_t imax)
{
    switch (word) {
    case 0:
    case 2:
        return {0, imax};
    case 1:
        return {words[CTI::MaxMinCurrentPos], imax};
    case 3:
        return {words[CTI::MaxMinCurrentNeg], imax};
    default:
        return {0, LongestSlope};
    }
}

} // namespace vexa
