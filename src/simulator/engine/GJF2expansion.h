#pragma once
// TGJF2expansion: the simulated GJF2 expansion module (ten voltage inputs,
// three frequency inputs, two current outputs, six digital outputs, six PWM
// outputs and the EGAS output, whose position is fed back into voltage input
// 0). The same class plays an HZ2 master's own inputs and outputs at address
// 10, which has no watchdog and never resets its outputs. It sends no input
// frames until the master enables them.
//
//   identity reply 41 + a, input frames 415 + 10a (frames A and B) and
//   416 + 10a, status 417 + 10a, outputs from the master 418 + 10a (digital,
//   currents, EGAS) and 419 + 10a (PWM, three per group), configuration
//   410 + 10a.

#include "simulator/engine/VEXAExpansion.h"

namespace vexa::sim {

class TGJF2expansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TGJF2expansion(TCanInterface& can, uint8_t address);

    void SendInputFrame1() override;
    void SendInputFrame2() override;
    void SendStatus() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveOutputs2(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;
    // Kinds 14 (EGAS error) and 15 (EGAS VREF error).
    void SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind) override;

    // The input frames the master enabled (bit 0: 415; bit 2 or 5: 416).
    uint8_t EnableBits() const;
    uint16_t Egas() const;

protected:
    void ResetOutputsLocked(TEvents& events) override;

private:
    uint8_t EnableBits_ = 0;
    uint16_t LastEgas_ = 0;
    uint16_t Egas_ = 0;
    uint8_t EgasError_ = 0;
    int32_t EgasReference_ = 0;
    uint8_t EgasVrefError_ = 0;
    uint8_t FurtherFlag_ = 0; // sent in frame B, never set
};

} // namespace vexa::sim
