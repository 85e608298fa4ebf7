#pragma once
// The command dictionary of the master-module protocol: every command number the
// tool sends or receives, who sends it, and what answers it.

#include <cstdint>
#include <span>

namespace vexa {

enum TIDPCommand : uint16_t {
    cmdIdentify = 1,
    cmdIdentifyReply = 2,
    cmdGetApplInfo = 10,
    cmdApplInfo = 11,
    cmdApplInfoShort = 12,
    cmdGetModuleInfo = 15,
    cmdModuleInfo = 16,
    cmdGetModuleStatus = 17,
    cmdModuleStatus = 18,
    cmdSetClock = 20,
    cmdSetBaud = 21,
    cmdControl = 25,
    cmdClearLog = 26,
    cmdGetModuleList = 32,
    cmdModuleList = 33,
    cmdGetChannelList = 40,
    cmdChannelList = 41,
    cmdGetChannel = 45,
    cmdFirstChannelForm = 46,
    cmdLastChannelForm = 79,
    cmdGetValueOld = 90,
    cmdValueOld = 92,
    cmdStop = 93,
    cmdGetLanguages = 95,
    cmdLanguages = 96,
    cmdGetScreen = 97,
    cmdScreen = 98,
    cmdDisplayKey = 99,
    cmdDisplayMessage = 110,
    cmdDisplayAnswer = 111,
    cmdSetValue = 115,
    cmdGetModule = 120,
    cmdModule = 121,
    cmdFirstModuleForm = 125,
    cmdLastModuleForm = 135,
    cmdGetLog = 160,
    cmdLogRecords = 161,
    cmdLogHeader = 162,
    cmdGetAdjustables = 180,
    cmdAdjustables = 181,
    cmdGetChannelFunction = 199,
    cmdChannel = 200,
    cmdChannelFunction = 201,
    cmdGetFmiTexts = 215,
    cmdFmiTexts = 216,
    cmdGetValue = 220,
    cmdGetMeasValues = 221,
    cmdMeasValues = 222,
    cmdError = 0xFFFE,
    cmdAck = 0xFFFF,
};

// Who sends a command: the tool (the master answers) or the master (as a reply),
// or both (a record the tool sends in a send sequence and receives in a get).
enum class TCommandDirection { Tool, Master, Both };

struct TCommandEntry {
    uint16_t First;      // first command number of the entry
    uint16_t Last;       // last one (same as First but for the form ranges)
    const char* Name;
    TCommandDirection Direction;
    const char* Reply;   // what answers it ("" for none)
};

// The whole dictionary, in command order.
std::span<const TCommandEntry> CommandDictionary();
// The entry of a command number, nullptr for a number the protocol does not use.
const TCommandEntry* FindCommand(uint16_t command);

} // namespace vexa
