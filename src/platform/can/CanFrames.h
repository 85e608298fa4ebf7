#pragma once
// The frame records every part of the simulator reads from or writes to the
// bus. All identifiers of the system are 11-bit; other nodes on the bus (J1939
// devices) send 29-bit frames, which a received record marks as extended.

#include <cstdint>

namespace vexa {

// A received frame with the time of its reception in 100 ns units on the
// interface's clock (CanInterface::Time()).
struct CanRxFrame {
    uint64_t Timestamp = 0;
    uint32_t ArbitrationId = 0;
    uint8_t FrameType = 0;  // 0 data frame, 1 remote frame
    uint8_t DataLength = 0;
    uint8_t Data[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool Extended = false;  // a 29-bit identifier
};

// A frame to send.
struct CanTxFrame {
    uint32_t ArbitrationId = 0;
    uint8_t IsRemote = 0;
    uint8_t DataLength = 0;
    uint8_t Data[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

inline constexpr uint8_t CanDataFrameType = 0;
inline constexpr uint8_t CanRemoteFrameType = 1;

} // namespace vexa
