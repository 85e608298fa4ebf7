#pragma once
// Teaches the master-module emulator the operator's display: a display message
// (cmdDisplayMessage) is kept and answered as the display is set to answer:
// with the key the operator presses (cmdDisplayAnswer) after a while (0 when
// the message's time-out passes first), with an error reply (code 2: a master
// that does not know the command), or not at all. A message with time-out 0 is
// only shown: the acknowledge answers it.

#include "MasterEmulator.h"

#include "model/IDPCommands.h"

#include <cstdint>
#include <optional>

namespace vexa::test {

enum class TDisplayReply { Key, Error, Silence };

struct TMasterDisplay {
    TDisplayReply Reply = TDisplayReply::Key;
    // The key of the answer: 6 F1, 5 F2, 4 F3, 3 UP, 2 DN, 1 ESC, 0 none.
    uint16_t Key = 6;
    // How long the operator takes to press it.
    int64_t KeyDelayUs = 0;
    // The code of the error reply.
    uint16_t ErrorCode = 2;
    int Messages = 0;
    TIDPMsg LastMessage{0};
};

// Installs the display on emulator; display stays owned by the caller.
inline void TeachDisplay(TMasterEmulator& emulator, TMasterDisplay& display)
{
    emulator.AddHandler([&emulator, &display](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (request.GetCommand() != cmdDisplayMessage)
            return std::nullopt;
        ++display.Messages;
        display.LastMessage = request;
        switch (display.Reply) {
        case TDisplayReply::Key: {
            const uint16_t timeoutSeconds = request.GetDataLength() >= 92 ? request.GetWord(90) : 0;
            if (timeoutSeconds == 0)
                return TIDPMsg(cmdAck);
            const int64_t timeoutUs = int64_t(timeoutSeconds) * 1'000'000;
            const bool timedOut = display.KeyDelayUs >= timeoutUs;
            TIDPMsg answer(cmdDisplayAnswer);
            answer.SetWord(0, timedOut ? 0 : display.Key);
            const int64_t delayUs = timedOut ? timeoutUs : display.KeyDelayUs;
            if (delayUs > 0)
                emulator.InjectFault({TFaultKind::Delay, delayUs});
            return answer;
        }
        case TDisplayReply::Error: {
            TIDPMsg error(cmdError);
            error.SetWord(0, display.ErrorCode);
            return error;
        }
        case TDisplayReply::Silence:
            break;
        }
        // The answer is lost on its way: nothing reaches the tool.
        emulator.InjectFault({TFaultKind::NoReply});
        return TIDPMsg(cmdAck);
    });
}

} // namespace vexa::test
