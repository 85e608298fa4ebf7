#pragma once
// Teaches the master-module emulator measuring: the module-status poll (17
// answered by 18 in the layout of the store's protocol version, with settable
// statuses) and the channel-value stream (221 parsed and kept, then one 222
// per master cycle with the cycle count as time stamp, a record per requested
// id from that channel's value source, and the object values when asked and
// known). Faults change the next stream frames: a wrong record count, an
// unknown channel id, a frame cut short, or a frame of 4 bytes (the master
// ends measuring).

#include "MasterEmulator.h"

#include "model/Version.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vexa::test {

enum class TValueShape { Constant, Ramp, Square };

// A channel's values over master cycles c: Constant: Low; Ramp: Low + c * Step,
// wrapping back to Low past High; Square: Low for Period cycles, then High for
// Period cycles. The raw value is the value / 256.
struct TValueSource {
    TValueShape Shape = TValueShape::Constant;
    int32_t Low = 0;
    int32_t High = 0;
    int32_t Step = 256;
    uint32_t Period = 10;
    uint8_t Status = 64;

    int32_t ValueAt(uint32_t cycle) const;
};

// One object-value item: value and status.
using TObjectValueItem = std::pair<int32_t, uint8_t>;

struct TMasterMeasuring {
    // 18 carries 4-byte records from 6.02, 8-byte ones below.
    TVersion Protocol{6, 2};
    // Status of each module (64 for modules not listed).
    std::map<uint16_t, uint16_t> ModuleStatuses;
    // Value source of each channel; DefaultSource for those not listed.
    std::map<int32_t, TValueSource> Sources;
    TValueSource DefaultSource;
    // Object-value lists (wire order) of a channel, sent when the request asks
    // for that channel's object values.
    std::map<int32_t, std::vector<std::vector<TObjectValueItem>>> ObjectValues;
    // The time stamp of the first frame after a request.
    uint32_t StartCycle = 0;

    // Faults, counted down frame by frame.
    int WrongCountFrames = 0; // the last record left out, N one less
    int UnknownIdFrames = 0;  // the first record names an unknown channel
    int ShortFrames = 0;      // the frame ends after ShortLength data bytes
    uint16_t ShortLength = 10;
    int EndFrames = 0; // a frame of 4 data bytes

    // What arrived: the last 221 (view flag, state word, channel id, ids).
    int ChannelRequests = 0;
    uint16_t ViewFlag = 0;
    uint16_t StateWord = 0;
    int32_t ObjectChannelId = 0;
    std::vector<int32_t> RequestedIds;
    int StatusRequests = 0;
    std::vector<uint16_t> PolledModules;
};

// Installs the store's answers on emulator; store stays owned by the caller.
void TeachMeasuring(TMasterEmulator& emulator, TMasterMeasuring& store);

// The reply 18 of the store to a module-status request 17.
TIDPMsg ModuleStatusReply(TMasterMeasuring& store, const TIDPMsg& request);

// A whole message 222 as the store sends it at that cycle for that request.
TIDPMsg MeasValuesFrame(TMasterMeasuring& store, const TIDPMsg& request, int cycle);

} // namespace vexa::test
