#pragma once
// An operand of a digital object or of a math step: nothing, a constant, a
// digital constant, a channel, the result of an earlier step, or the error flag.
// Stored in files as the kind byte followed by the 32-bit value.

#include <cstdint>

namespace vexa {

struct TOperand {
    enum : uint8_t {
        okNone = 0,
        okConstant = 1,         // 24.8 fixed point
        okDigitalConstant = 2,  // truth value or state selector
        okChannel = 3,          // TChannelId
        okStepResult = 4,       // 0-based index of an earlier step of the same list
        okErrorFlag = 5,
    };
    uint8_t Kind = okNone;
    int32_t Value = 0;
    friend bool operator==(const TOperand&, const TOperand&) = default;
};

} // namespace vexa
