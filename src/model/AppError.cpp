/*
 * Gives the display text of each finding kind. The arrays are indexed by TAppErrorKind and
 * TAppWarningKind values, so each text's position must match its enumerator, with index 0 for the
 * None kind. Adding a kind means adding its text at the same position and raising the array size
 * in both the header and here.
 */
#include "model/AppError.h"

namespace vexa {

const std::array<const char*, 11> AppErrorKindNames = {
    "None",
    "Shared pin conflict",
    "Engine speed channel missing",
    "E-Gas channel missing",
    "Transmission rate conflict",
    "SMS input, multiple match",
    "Invalid math operation",
    "Use of both COUT and PWM not allowed",
    "Trigger channel conflict",
    "Too many J1939 input ids",
    "Too many J1939 output ids",
};

const std::array<const char*, 13> AppWarningKindNames = {
    "None",
    "Unused channel",
    "Unit mismatch",
    "Incomplete function",
    "Missing name, language 1",
    "Missing name, language 2",
    "Missing unit, language 1",
    "Missing unit, language 2",
    "Duplicate name, language 1",
    "Duplicate name, language 2",
    "Priority",
    "Delay time not divisible by system cycle time",
    "Transmit rate not divisible by system cycle time",
};

} // namespace vexa
