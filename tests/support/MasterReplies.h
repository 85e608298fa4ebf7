#pragma once
// Pieces the emulator's record stores answer with: the master's refusal of a
// request with one of its protocol error codes, and the bytes of a message as
// a store keeps them.

#include "model/IDPCommands.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <vector>

namespace vexa::test {

inline TIDPMsg Refusal(uint16_t code)
{
    TIDPMsg error(cmdError);
    error.SetWord(0, code);
    return error;
}

inline std::vector<uint8_t> DataOf(const TIDPMsg& msg)
{
    return {msg.Data().begin(), msg.Data().end()};
}

} // namespace vexa::test
