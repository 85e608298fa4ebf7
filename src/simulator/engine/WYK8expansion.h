#pragma once
// TWYK8expansion: the WYK8 console's own inputs and outputs while the console
// runs in simulate mode (ten voltage inputs, ten digital inputs, four frequency
// inputs, two current outputs, six digital outputs, six PWM outputs), at
// address 0 only; it has no status frame.
//
//   identity reply 181, input frames 1816, 1817, 1818 (back to back) and 1819,
//   outputs from the master 1821 (digital, currents), 1822 (PWM 0-3) and 1823
//   (PWM 4-5, which does not keep the watchdog alive), configuration 1810
//   (the alarm, or the date).

#include "simulator/engine/VEXAExpansion.h"

namespace vexa::sim {

inline constexpr uint32_t Wyk8InputFrameA = 1816;
inline constexpr uint32_t Wyk8InputFrameB = 1817;
inline constexpr uint32_t Wyk8InputFrameC = 1818;
inline constexpr uint32_t Wyk8FrequencyFrame = 1819;
inline constexpr uint32_t Wyk8PwmFrame = 1822;
inline constexpr uint32_t Wyk8PwmFrameB = 1823;

class TWYK8expansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TWYK8expansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    void SendInputFrame2() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveOutputs2(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;
    // Kind 13: VREF-B error.
    void SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind) override;

private:
    uint8_t LastAlarm_ = 0;
    uint8_t VrefBError_ = 0;
};

} // namespace vexa::sim
