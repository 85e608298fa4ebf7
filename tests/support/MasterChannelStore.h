#pragma once
// Teaches the master-module emulator the channel commands: it keeps the
// channels of one master, as the master keeps them, so that a channel the tool
// sends can be read back. Each stored channel has the cmdChannel data last
// received, the cmdChannelFunction data of each state (by state word 1-8) and
// the cmdAdjustables data. A channel's adjustable values that were never sent
// are answered as zeros (a master always has them). Unknown channels and
// states are refused with "Invalid channel", short or out-of-range requests
// with "Invalid data".
//
// The code check of code-carrying requests is not done here: teach it with
// TeachCodeCheck (MasterCodeCheck.h) before this, listing cmdGetChannel,
// cmdGetChannelFunction and cmdGetAdjustables among its commands.

#include "MasterEmulator.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vexa::test {

struct TStoredChannel {
    // cmdChannel data (channel id first); empty until sent or set.
    std::vector<uint8_t> ChannelData;
    // cmdChannelFunction data per state word (1-8).
    std::map<uint16_t, std::vector<uint8_t>> FunctionData;
    // cmdAdjustables data; empty until sent or set.
    std::vector<uint8_t> AdjustablesData;
};

struct TMasterChannelStore {
    std::map<int32_t, TStoredChannel> Channels;
    // Messages of each kind received.
    int ChannelsReceived = 0;
    int FunctionsReceived = 0;
    int AdjustablesReceived = 0;
};

// Installs the store's answers on emulator; store stays owned by the caller.
void TeachChannelCommands(TMasterEmulator& emulator, TMasterChannelStore& store);

} // namespace vexa::test
