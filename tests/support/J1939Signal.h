#pragma once
// A J1939 signal on a channel of a test application or of the simulator's
// demo files.

#include "model/Channel.h"

#include <cstdint>

namespace vexa::test {

// A J1939 signal of a parameter group (source address 0), in the standard
// byte format: data byte `byte` (1-8), `sizeCode` 1, 2 or 3 (one, two or four
// bytes), raw range 0 to rawMax.
inline void J1939Signal(TChannel& channel, uint32_t pgn, uint8_t priority, uint32_t byte, uint32_t sizeCode,
                        uint32_t rawMax)
{
    channel.SetJ1939Priority(priority);
    channel.SetJ1939PGN(pgn);
    channel.SetJ1939SourceAddress(0);
    channel.J1939StdFormat = true;
    channel.DataOffsetBits = byte;
    channel.DataLengthBits = sizeCode;
    channel.MinBits = 0;
    channel.MaxBits = rawMax;
}

} // namespace vexa::test
