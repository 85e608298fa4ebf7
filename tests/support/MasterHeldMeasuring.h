#pragma once
// Teaches the master-module emulator to measure the application it holds, as a
// master runs what it was sent: each channel-value request is answered with a
// ramp for every channel of the held application (status 64, "OK") and "Undefined
// channel" (value 0, status 200) for any other id, one frame per system cycle
// of the held master module (the cycle time its module data carries), unless a
// fixed cycle is given. Module statuses are "OK". Nothing is held yet: every
// channel is undefined and the cycle is the emulator's own.

#include "MasterEmulator.h"
#include "MasterMeasuring.h"
#include "MasterWholeApplication.h"

#include <cstdint>
#include <vector>

namespace vexa {
class TApplInfo;
}

namespace vexa::test {

struct THeldMeasuring {
    TMasterMeasuring Measuring;
    // Milliseconds per cycle instead of the held application's (0: the application's).
    int FixedCycleMs = 0;
};

// The system cycle time in ms of the master module master holds, 0 when it
// holds none.
int HeldCycleMs(const TWholeMaster& master);

// A small application to measure: an HVQ master of the given system cycle with
// two memories and a fixed parameter; returns the channels' ids.
std::vector<int32_t> FillMeasuredApplication(TApplInfo& appl, uint16_t cycleMs);

// The channel-value request (221) for ids, without object values.
TIDPMsg MeasValuesRequest(const std::vector<int32_t>& ids);

// Installs the answers on emulator; master and held stay owned by the caller.
void TeachHeldMeasuring(TMasterEmulator& emulator, TWholeMaster& master, THeldMeasuring& held);

} // namespace vexa::test
