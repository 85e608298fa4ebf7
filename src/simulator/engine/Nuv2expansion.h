#pragma once
// TNuv2expansion: the simulated Nuv module (a three-axis value on its DAC
// channels, two voltage inputs, ten digital inputs, one digital output taken
// from the frame that all Nuv modules share).
//
//   identity reply 61 + a, input frame 616 + 10a, status 618 + 10a, outputs
//   from the master 600 (every Nuv, its bit 1 << a), configuration 614 + 10a.

#include "simulator/engine/VEXAExpansion.h"

#include <array>

namespace vexa::sim {

// A DAC axis at full deflection.
inline constexpr int32_t DacFullScale = 25600;

class TNuv2expansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TNuv2expansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    void SendStatus() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;
    // DAC: the axis position, -25600 .. 25600 (beyond it: clamped).
    void SetInput(TChannelType kind, int index, int32_t value, uint32_t j1939Field = 0) override;

    uint8_t OutputMask() const { return OutputMask_; }
    // The axis position the panel set last (0 for an axis it does not have).
    int32_t DacValue(int index) const;

private:
    const uint8_t OutputMask_;
    std::array<int16_t, 3> DacValues_{};
};

} // namespace vexa::sim
