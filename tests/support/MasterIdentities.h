#pragma once
// What a master of each type reports when it is identified, and the scrambled
// application code that masters below protocol 6.00 keep, for the master-module
// emulator (its Identity and identification answer).

#include "model/Descrambler.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/ModuleTypes.h"
#include "model/Version.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexa::test {

// The scrambling that DescrambleBuffer undoes: each plain byte p becomes
// s = p XOR (high byte of the state), then the state goes on with s.
inline std::vector<uint8_t> ScrambleBytes(const std::vector<uint8_t>& plain, const TScrambleKey& key = {})
{
    std::vector<uint8_t> scrambled;
    uint16_t state = key.StartKey;
    for (uint8_t p : plain) {
        const uint8_t s = static_cast<uint8_t>(p ^ (state >> 8));
        scrambled.push_back(s);
        state = static_cast<uint16_t>((state + s) * key.Multiplier + key.Addend);
    }
    return scrambled;
}

struct TMasterReport {
    uint16_t OsId = 0;
    TVersion Protocol;
    TVersion Software{3, 12};
    bool HoldsApplication = false;
    // The application code it holds (plain, code page 850 bytes; "" for none).
    std::string Code;
};

// A master of the type speaking the protocol version the tool expects of it.
inline TMasterReport MasterOfType(TModuleType type)
{
    TMasterReport report;
    report.OsId = static_cast<uint16_t>(ModuleTypeOsIds[type]);
    report.Protocol = ExpectedIdpVersions[type];
    return report;
}

// The identification reply (cmdIdentifyReply) of the master: protocol version,
// OS id, software version, whether it holds an application and, below protocol
// 6.00 with an application, its scrambled code at 8: 15 bytes from protocol 3.00,
// a NUL-terminated text before.
inline TIDPMsg IdentifyReplyOf(const TMasterReport& master)
{
    TIDPMsg reply(cmdIdentifyReply);
    reply.SetByte(0, master.Protocol.Major());
    reply.SetByte(1, master.Protocol.Minor());
    reply.SetWord(2, master.OsId);
    reply.SetByte(4, master.Software.Major());
    reply.SetByte(5, master.Software.Minor());
    reply.SetByte(6, master.HoldsApplication ? 1 : 0);
    reply.SetByte(7, 0);
    if (master.HoldsApplication && master.Protocol < TVersion(6, 0)) {
        std::vector<uint8_t> plain(master.Code.begin(), master.Code.end());
        if (master.Protocol >= TVersion(3, 0)) {
            plain.resize(15, 0);
            const std::vector<uint8_t> scrambled = ScrambleBytes(plain);
            for (uint16_t i = 0; i < scrambled.size(); ++i)
                reply.SetByte(8 + i, scrambled[i]);
        } else {
            const std::vector<uint8_t> scrambled = ScrambleBytes(plain);
            for (uint16_t i = 0; i < scrambled.size(); ++i)
                reply.SetByte(8 + i, scrambled[i]);
            reply.SetByte(static_cast<uint16_t>(8 + scrambled.size()), 0);
        }
    }
    return reply;
}

} // namespace vexa::test
