#pragma once
// The arithmetic of a voltage- or frequency-input row: its raw and scaled limits as the
// row shows them, raw values to measured values (24.8) and back, and the
// slider's tick spacing. Zero spans never divide: they count as a span of 1.

#include <cstdint>

namespace vexa {
class TChannel;
}

namespace vexa::sim {

struct TInputRange {
    int32_t Min = 0;   // raw, mV
    int32_t Max = 0;
    int32_t ScMin = 0; // scaled, 24.8
    int32_t ScMax = 0;
};

// The channel's raw limits (the adjusted ones when its first adjustable flag
// is set) and scaled limits; reversed raw limits are shown in order, with
// the scaled limits swapped alike. The channel itself is left as it is.
TInputRange VoltageInputRange(const TChannel& channel);

int32_t MeasuredOfRaw(const TInputRange& range, int32_t raw);
int32_t RawOfMeasured(const TInputRange& range, int32_t measured);
// Whether a scaled value (24.8) lies between the two scaled limits.
bool InScaledRange(const TInputRange& range, int32_t measured);
// A symmetric input (scaled minimum = - scaled maximum) starts in the middle.
bool IsSymmetric(const TInputRange& range);
// Whether the measured value shows as a whole number (a scaled span of 100.00 or more).
bool ShowsWholeNumbers(const TInputRange& range);

// A J1939 analog input: the channel's 32-bit raw limits and its scaled
// limits, reversed limits shown in order as for a voltage input.
TInputRange J1939InputRange(const TChannel& channel);

// A frequency input: raw 0 to the (adjusted) maximum frequency; the scaled
// value is raw / maximum * scaled maximum.
TInputRange FrequencyInputRange(const TChannel& channel);
int32_t FrequencyMeasuredOfRaw(const TInputRange& range, int32_t raw);
int32_t FrequencyRawOfMeasured(const TInputRange& range, int32_t measured);

// A direction row: -100 to 100, its scaled value the same (24.8).
TInputRange DirectionInputRange();

struct TSliderSteps {
    int TickInterval = 1;
    int SingleStep = 1;
    int PageStep = 1;
};
TSliderSteps VoltageSliderSteps(const TInputRange& range);
TSliderSteps FrequencySliderSteps(const TInputRange& range);
TSliderSteps DirectionSliderSteps();

} // namespace vexa::sim
