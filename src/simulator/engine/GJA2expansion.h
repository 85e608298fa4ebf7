#pragma once
// TGJA2expansion: the simulated GJA2 expansion module (four voltage inputs, two
// frequency inputs, four current outputs, four digital outputs, four PWM
// outputs). It sends no input frames until the master enables them.
//
//   identity reply 31 + a, input frames 315 + 10a and 316 + 10a, status
//   317 + 10a, outputs from the master 318 + 10a (digital, currents) and
//   319 + 10a (PWM), configuration 310 + 10a.

#include "simulator/engine/VEXAExpansion.h"

namespace vexa::sim {

class TGJA2expansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TGJA2expansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    void SendInputFrame2() override;
    void SendStatus() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveOutputs2(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;
    // Kind 13: VREF-B error.
    void SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind) override;

    // The input frames the master enabled (bit 0: 315, bit 2: 316).
    uint8_t EnableBits() const;

private:
    uint8_t EnableBits_ = 0;
    int32_t VrefBValue_ = 0;
    uint8_t VrefBError_ = 0;
};

} // namespace vexa::sim
