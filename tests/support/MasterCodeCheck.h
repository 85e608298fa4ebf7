#pragma once
// Teaches the master-module emulator the application-code check of masters from
// protocol 6.00: a request that carries a code (its transform in data bytes
// 0-15) is refused with an error reply "Invalid application code" (13) unless the
// transform is that of the master's code (or the master has no code and the
// transform is the empty one). Other requests, and masters below 6.00, are left
// to the emulator's other answers.

#include "MasterEmulator.h"

#include "model/CodeTransform.h"
#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"
#include "model/Version.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace vexa::test {

struct TMasterCodeCheck {
    // The master's application code ("" for none).
    std::string Code;
    TVersion Protocol{6, 0};
    // The commands that carry the code.
    std::set<uint16_t> CommandsWithCode{cmdGetApplInfo};
    // How many requests were refused.
    int Refused = 0;

    bool Accepts(const TIDPMsg& request) const
    {
        if (request.GetDataLength() < 16)
            return false;
        const TAppCodeTransform expected = MakeCodeTransform(Code);
        for (uint16_t i = 0; i < 16; ++i)
            if (request.GetByte(i) != expected[i])
                return false;
        return true;
    }
};

// Installs the check on emulator; check stays owned by the caller and may be
// changed between requests.
inline void TeachCodeCheck(TMasterEmulator& emulator, TMasterCodeCheck& check)
{
    emulator.AddHandler([&check](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (check.Protocol < TVersion(6, 0) || !check.CommandsWithCode.count(request.GetCommand()) ||
            check.Accepts(request))
            return std::nullopt;
        ++check.Refused;
        TIDPMsg refusal(cmdError);
        refusal.SetWord(0, peInvalidApplicationCode);
        return refusal;
    });
}

// The bytes 0-15 of a request: the code transform it carried.
inline TAppCodeTransform CarriedCode(const TIDPMsg& request)
{
    TAppCodeTransform transform{};
    for (uint16_t i = 0; i < 16 && i < request.GetDataLength(); ++i)
        transform[i] = request.GetByte(i);
    return transform;
}

} // namespace vexa::test
