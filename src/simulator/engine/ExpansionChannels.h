#pragma once
// The channel records of a simulated expansion module: an input as the panel
// set it and as it is sent, a current output and a PWM output as the master
// commands them, and the block of the digital outputs.

#include <array>
#include <cstdint>

namespace vexa::sim {

// A voltage input (Value in 10-bit ADC counts) or a frequency input (a 16-bit
// frequency value).
struct TInputChannel {
    uint32_t Value = 0;          // what the next frame sends
    long double Filtered = 0;    // the filter's state
    uint32_t SetValue = 0;       // what the panel set, in the unit of Value
    uint8_t FilterCoefficient = 0; // 0: no filtering; set by the master
};

struct TCurrentOutput {
    int16_t LastReported = 0; // the value last reported to the panel
    int16_t Received = 0;     // the value of the latest output frame
    uint8_t Overload = 0;
    uint8_t OpenLoad = 0;
    uint8_t Integrating = 0;
};

struct TPwmOutput {
    uint16_t LastReported = 0;
    uint16_t Received = 0;
    uint8_t Overload = 0;
    uint8_t OpenLoad = 0;
};

// Byte 0: state bits of digital outputs 0-7; bytes 1-8: overload flag of
// output 0-7; bytes 9-16: open-load flag; bytes 17-24: integrating mark.
inline constexpr int DigitalOutputCount = 8;
inline constexpr int DoutOverloadByte = 1;
inline constexpr int DoutOpenLoadByte = 9;
inline constexpr int DoutIntegratingByte = 17;
using TDigitalOutputBlock = std::array<uint8_t, 25>;

} // namespace vexa::sim
