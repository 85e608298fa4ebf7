#pragma once
// A receiver for the tests of cyclic requests: keeps the command and the running
// count (data bytes 0-3) of every stream frame it gets, and the errors.

#include "link/Receiver.h"
#include "model/IDPMsg.h"

#include <cstdint>
#include <vector>

namespace vexa::test {

class StreamReceiver : public TReceiver {
public:
    void HandleReply(const TIDPMsg& msg) override
    {
        commands.push_back(msg.GetCommand());
        counts.push_back(msg.GetLongInt(0));
    }
    void HandleError(int errorCode, int) override { errors.push_back(errorCode); }
    std::vector<uint16_t> commands;
    std::vector<int32_t> counts;
    std::vector<int> errors;
};

} // namespace vexa::test
