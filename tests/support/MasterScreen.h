#pragma once
// Teaches the master-module emulator the picture of the operator's display
// (cmdGetScreen answered by cmdScreen, 808 bytes) and its keys (cmdDisplayKey):
// the screen shows a framed menu of three lines with the chosen one dark; UP
// and DN move the choice, F1, F2 and F3 toggle a dark mark over their key at
// the bottom, ESC goes back to the first line without marks. A key is
// acknowledged, or (AckKeys false) left unanswered as some masters do.

#include "MasterEmulator.h"

#include "model/DisplayScreen.h"
#include "model/IDPCommands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexa::test {

struct TMasterScreen {
    bool AckKeys = true;
    int Choice = 0;                    // the dark menu line, 0..2
    std::array<bool, 3> Marks{};       // F1, F2, F3
    std::vector<uint16_t> Keys;        // every key received, in order
    int Pictures = 0;                  // screen requests answered

    void ApplyKey(uint16_t key)
    {
        switch (key) {
        case dspUP: Choice = Choice > 0 ? Choice - 1 : 0; break;
        case dspDN: Choice = Choice < 2 ? Choice + 1 : 2; break;
        case dspF1: Marks[0] = !Marks[0]; break;
        case dspF2: Marks[1] = !Marks[1]; break;
        case dspF3: Marks[2] = !Marks[2]; break;
        case dspESC: Choice = 0; Marks = {}; break;
        default: break;
        }
    }

    TDisplayPicture Picture() const
    {
        TDisplayPicture picture;
        for (int x = 0; x < DisplayWidth; ++x) {
            picture.SetDark(x, 0, true);
            picture.SetDark(x, DisplayHeight - 1, true);
        }
        for (int y = 0; y < DisplayHeight; ++y) {
            picture.SetDark(0, y, true);
            picture.SetDark(DisplayWidth - 1, y, true);
        }
        for (int y = 8 * Choice + 2; y < 8 * Choice + 7; ++y)
            for (int x = 3; x < DisplayWidth - 3; ++x)
                picture.SetDark(x, y, true);
        const int third = DisplayWidth / 3;
        for (int key = 0; key < 3; ++key)
            if (Marks[size_t(key)])
                for (int y = 26; y < 30; ++y)
                    for (int x = key * third + 8; x < (key + 1) * third - 8; ++x)
                        picture.SetDark(x, y, true);
        return picture;
    }
};

// Installs the screen on emulator; screen stays owned by the caller.
inline void TeachScreen(TMasterEmulator& emulator, TMasterScreen& screen)
{
    emulator.AddHandler([&emulator, &screen](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (request.GetCommand() == cmdGetScreen) {
            ++screen.Pictures;
            TIDPMsg reply(cmdScreen);
            reply.SetData(screen.Picture().Bands());
            return reply;
        }
        if (request.GetCommand() != cmdDisplayKey)
            return std::nullopt;
        const uint16_t key = request.GetDataLength() >= 2 ? request.GetWord(0) : 0;
        screen.Keys.push_back(key);
        screen.ApplyKey(key);
        if (!screen.AckKeys)
            emulator.InjectFault({TFaultKind::NoReply});
        return TIDPMsg(cmdAck);
    });
}

} // namespace vexa::test
