#pragma once
// The findings of the application check: errors, which keep an application
// from being sent, and warnings, which the user is shown but may send with.
// Each names its kind and the channel concerned (the two J1939 id-count errors
// name a module instead). The entries refer into the application; they do not
// own what they name.

#include <array>
#include <cstdint>

namespace vexa {

class TChannel;
class TModule;

enum TAppErrorKind : uint8_t {
    aekNone,
    aekSharedPin,
    aekEngineSpeedMissing,
    aekEGasMissing,
    aekTransmissionRateConflict,
    aekSmsInputMultipleMatch,
    aekInvalidMathOperation,
    aekCoutAndPwm,
    aekTriggerChannelConflict,
    aekTooManyJ1939InputIds,
    aekTooManyJ1939OutputIds,
};

enum TAppWarningKind : uint8_t {
    awkNone,
    awkUnusedChannel,
    awkUnitMismatch,
    awkIncompleteFunction,
    awkMissingName1,
    awkMissingName2,
    awkMissingUnit1,
    awkMissingUnit2,
    awkDuplicateName1,
    awkDuplicateName2,
    awkPriority,
    awkDelayNotDivisible,
    awkTransmitRateNotDivisible,
};

extern const std::array<const char*, 11> AppErrorKindNames;
extern const std::array<const char*, 13> AppWarningKindNames;

struct TAppError {
    uint8_t Kind = aekNone;
    TChannel* Channel = nullptr;
    TModule* Module = nullptr;
    friend bool operator==(const TAppError&, const TAppError&) = default;
};

struct TAppWarning {
    uint8_t Kind = awkNone;
    TChannel* Channel = nullptr;
    friend bool operator==(const TAppWarning&, const TAppWarning&) = default;
};

} // namespace vexa
