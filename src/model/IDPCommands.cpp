/*
 * Describes the command numbers of the protocol as a fixed table in which each entry covers an
 * inclusive range of numbers (First to Last) and gives its name, the side that sends it and a note
 * on the reply it draws. CommandDictionary exposes the table as a read-only span, and FindCommand
 * looks a number up by scanning that span in order.
 */
#include "model/IDPCommands.h"

namespace vexa {

namespace {

using D = TCommandDirection;

// Entries run in ascending order and no two ranges overlap, so any number matches at most one
// entry. A range such as 46 to 79 stands for a whole family of forms under one name.
constexpr TCommandEntry Dictionary[] = {
    {1, 1, "cmdIdentify", D::Tool, "2"},
    {2, 2, "cmdIdentifyReply", D::Master, ""},
    {10, 10, "cmdGetApplInfo", D::Tool, "11 or 12"},
    {11, 11, "cmdApplInfo", D::Both, "acknowledge"},
    {12, 12, "cmdApplInfoShort", D::Both, "acknowledge"},
    {15, 15, "cmdGetModuleInfo", D::Tool, "16"},
    {16, 16, "cmdModuleInfo", D::Master, ""},
    {17, 17, "cmdGetModuleStatus", D::Tool, "18"},
    {18, 18, "cmdModuleStatus", D::Master, ""},
    {20, 20, "cmdSetClock", D::Tool, "acknowledge"},
    {21, 21, "cmdSetBaud", D::Tool, ""},
    {25, 25, "cmdControl", D::Tool, "acknowledge"},
    {26, 26, "cmdClearLog", D::Tool, "acknowledge"},
    {32, 32, "cmdGetModuleList", D::Tool, "33"},
    {33, 33, "cmdModuleList", D::Master, ""},
    {40, 40, "cmdGetChannelList", D::Tool, "41"},
    {41, 41, "cmdChannelList", D::Master, ""},
    {45, 45, "cmdGetChannel", D::Tool, "200 or the kind's channel form"},
    {46, 79, "channel form", D::Master, ""},
    {90, 90, "cmdGetValueOld", D::Tool, "92"},
    {92, 92, "cmdValueOld", D::Master, ""},
    {93, 93, "cmdStop", D::Tool, ""},
    {95, 95, "cmdGetLanguages", D::Tool, "96"},
    {96, 96, "cmdLanguages", D::Master, ""},
    {97, 97, "cmdGetScreen", D::Tool, "98"},
    {98, 98, "cmdScreen", D::Master, ""},
    {99, 99, "cmdDisplayKey", D::Tool, "see the display control"},
    {110, 110, "cmdDisplayMessage", D::Tool, "111 or error 2"},
    {111, 111, "cmdDisplayAnswer", D::Master, ""},
    {115, 115, "cmdSetValue", D::Tool, "acknowledge"},
    {120, 120, "cmdGetModule", D::Tool, "121 or the module type's form"},
    {121, 121, "cmdModule", D::Both, "acknowledge"},
    {125, 135, "module form", D::Master, ""},
    {160, 160, "cmdGetLog", D::Tool, "161, 162"},
    {161, 161, "cmdLogRecords", D::Master, ""},
    {162, 162, "cmdLogHeader", D::Master, ""},
    {180, 180, "cmdGetAdjustables", D::Tool, "181"},
    {181, 181, "cmdAdjustables", D::Both, "acknowledge"},
    {199, 199, "cmdGetChannelFunction", D::Tool, "201"},
    {200, 200, "cmdChannel", D::Both, "acknowledge"},
    {201, 201, "cmdChannelFunction", D::Both, "acknowledge"},
    {215, 215, "cmdGetFmiTexts", D::Tool, "216"},
    {216, 216, "cmdFmiTexts", D::Both, "acknowledge"},
    {220, 220, "cmdGetValue", D::Tool, "222"},
    {221, 221, "cmdGetMeasValues", D::Tool, "acknowledge, then 222 until cmdStop"},
    {222, 222, "cmdMeasValues", D::Master, ""},
    {0xFFFE, 0xFFFE, "cmdError", D::Master, ""},
    {0xFFFF, 0xFFFF, "cmdAck", D::Master, ""},
};

} // namespace

// The span views the static table itself, so it stays valid for the whole run of the program.
std::span<const TCommandEntry> CommandDictionary()
{
    return Dictionary;
}

const TCommandEntry* FindCommand(uint16_t command)
{
    // A number matches when it lies within an entry's range. For example, 60 falls in 46..79 and
    // returns the "channel form" entry.
    for (const TCommandEntry& entry : CommandDictionary())
        if (command >= entry.First && command <= entry.Last)
            return &entry;
    // A number between ranges, such as 3 or 80, has no entry and yields null, so callers must
    // check the result before using it.
    return nullptr;
}

} // namespace vexa
