#pragma once
// Reading a received frame's data bytes: a byte beyond the frame's data length
// reads as 0, so a short frame never shows what an earlier frame left behind.

#include "platform/can/CanFrames.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vexa::sim {

inline uint8_t FrameByte(const CanRxFrame& frame, size_t index)
{
    return index < frame.DataLength && index < sizeof(frame.Data) ? frame.Data[index] : 0;
}

// The eight data bytes, those beyond the data length as 0.
inline std::array<uint8_t, 8> FrameBytes(const CanRxFrame& frame)
{
    std::array<uint8_t, 8> data{};
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = FrameByte(frame, i);
    return data;
}

} // namespace vexa::sim
