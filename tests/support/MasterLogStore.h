#pragma once
// Teaches the master-module emulator the error and event logs: the records of
// both logs as the master writes them (16 bytes each, 12 below protocol 4.07),
// who cleared each log and when, and the clear message. The get-log request is
// answered in the form of the store's protocol: the selector at data byte 0
// below 4.07 and at 16 from then on; the first answer from 6.03 on is the
// cleared-by header (both blocks), and the records follow RecordsPerReply at a
// time until an empty record reply. A clear stores its identity and date and
// empties that log, unless the store is told to refuse it.
//
// The code check of the requests is not done here: teach it with
// TeachCodeCheck before this when a test needs it.

#include "MasterEmulator.h"

#include "model/Version.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vexa::test {

struct TMasterClearedBy {
    std::string Id;    // code page 850 bytes
    std::string Label; // code page 850 bytes
    // Year minus 2000, month, day, hour, minute, second.
    std::array<uint8_t, 6> Date{};
};

struct TMasterLogStore {
    TVersion Protocol{6, 3};
    // The records of each log, each the bytes of one record.
    std::vector<std::vector<uint8_t>> Errors;
    std::vector<std::vector<uint8_t>> Events;
    TMasterClearedBy ErrorClearedBy;
    TMasterClearedBy EventClearedBy;
    int RecordsPerReply = 2;
    // Extra records that a 6.02 master puts in its first reply (a 6.03
    // master's header reply carries them too and they must be ignored).
    std::vector<std::vector<uint8_t>> FirstReplyRecords;
    // The get-log request (counted from 0) answered with an error reply; -1 none.
    int FailRequest = -1;
    // A clear is answered with this error code instead of the acknowledge (0 = accepted).
    uint16_t RefuseClear = 0;

    // What arrived.
    int LogRequests = 0;
    std::vector<std::vector<uint8_t>> Clears;
};

// Installs the store's answers on emulator; store stays owned by the caller.
void TeachLogCommands(TMasterEmulator& emulator, TMasterLogStore& store);

// A record of 16 bytes: seconds first, the id, kind, 16-bit value, status.
std::vector<uint8_t> LogRecordBytes(std::array<uint8_t, 6> yearMonthDayHourMinuteSecond, uint32_t id,
                                    uint8_t kind, uint16_t value, uint8_t status);
// A record of 12 bytes (below protocol 4.07): the status word at 10.
std::vector<uint8_t> OldLogRecordBytes(std::array<uint8_t, 6> yearMonthDayHourMinuteSecond, uint32_t id,
                                       uint16_t status);

} // namespace vexa::test
