#pragma once
// The ranges within which the values of a current or PWM output may be set:
// the ten values of each mode follow from the channel's twelve output limits,
// and the limits themselves from the largest current (or mark ratio) the
// output can drive. Plain functions on the channel's current table.

#include <array>
#include <cstdint>

namespace vexa {

struct TValueRange {
    int16_t Min = 0;
    int16_t Max = 0;
};

using TCurrentTable = std::array<int16_t, 100>;

// The ten values of a mode, in the order they are shown and checked: min and
// max current (+), min and max current (-), start and stop slope (+), start
// and stop slope (-), fine control (+) and (-).
inline constexpr int ModeValueCount = 10;
inline constexpr int ModeCount = 4;

// The index into the current table of value `field` of `mode` in the factory
// set, or in the adjustable set.
int ModeValueIndex(int field, int mode, bool adjustableSet);

// The range of value `field` of `mode`: currents from 0 (a max current from
// the min current stored in the same set) up to their limits, slopes between
// their lowest and highest limits, fine control 0 to 100.
TValueRange ModeValueRange(const TCurrentTable& table, int field, int mode, bool adjustableSet);

// The twelve limit words in the order the limits dialog shows and checks
// them: max min current (+), max max current (+), the same (-), then min
// start, min stop, max start and max stop slope (+), and the same (-).
inline constexpr int LimitWordCount = 12;
int LimitWordIndex(int word);

// The largest current of the output: a PWM output's mark ratio in percent
// (100), else by its module type in mA: GJA 1500, WYK2 3000, any other 2000.
int16_t LimitsImax(uint8_t kind, uint8_t moduleType);

// The range of limit word `word`, where `words` holds the values accepted so
// far (a max max current starts at the max min current of its direction).
TValueRange LimitWordRange(const TCurrentTable& words, int word, int16_t imax);

// The slopes of an internal analog channel and the BWL window.
inline constexpr TValueRange IacSlopeRange{0, 32000};
inline constexpr TValueRange BwlWindowRange{0, 100};
inline constexpr TValueRange DitherRange{0, 500};

} // namespace vexa
