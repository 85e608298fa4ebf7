#pragma once
// Teaches the master-module emulator the application-level commands of a send:
// the control sub-commands (kept in order), the application info (kept as
// received and answered to cmdGetApplInfo), the module and channel lists (the
// ids in the order their cmdModule and cmdChannel arrived since the last
// initiate), the stored values (cmdSetValue kept per channel and answered to
// cmdGetValue with cmdMeasValues, below protocol 6.00 cmdGetValueOld with
// cmdValueOld; a channel without one is refused with "Invalid channel") and
// the clock. Short requests are refused with "Invalid data".
//
// Teach it after TeachCodeCheck and before the module and channel stores (it
// watches their messages go by without answering them).

#include "MasterEmulator.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vexa::test {

struct TMasterApplicationStore {
    // cmdApplInfo or cmdApplInfoShort as last received (command 0: none yet).
    uint16_t ApplInfoCommand = 0;
    std::vector<uint8_t> ApplInfoData;
    // Module and channel ids in the order they were sent.
    std::vector<uint16_t> ModuleIds;
    std::vector<int32_t> ChannelIds;
    // The stored value (value x 256) of each channel.
    std::map<int32_t, int32_t> Values;
    // The status byte answered with a channel's value (0 when not set).
    std::map<int32_t, uint8_t> Statuses;
    // Control sub-commands received, in order.
    std::vector<uint16_t> Controls;
    int ClockSets = 0;
    // A master without a real-time clock refuses the clock as an unknown command.
    bool HasClock = true;
};

// Installs the store's answers on emulator; store stays owned by the caller.
void TeachApplicationCommands(TMasterEmulator& emulator, TMasterApplicationStore& store);

} // namespace vexa::test
