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
//
// The J1939 gateway: configuration codes 82-85 define the messages it sends
// for the J1939 devices behind it (after the input frames, at most once per
// master cycle) and those the master forwards to it on 1955 + 10 (3 - a) to
// 1964 + 10 (3 - a), whose channels it reports; the engine-gas value comes on
// 2027 - 10a. The window's thread writes the J1939 inputs into the messages
// and reads the DM1 template under the module's lock.

#include "simulator/engine/J1939Gateway.h"
#include "simulator/engine/VEXAExpansion.h"

namespace vexa {
class TApplInfo;
}

namespace vexa::sim {

class TGJF2expansion : public TVEXAExpansion {
    Q_OBJECT

public:
    TGJF2expansion(TCanInterface& can, uint8_t address);

    // The application whose channels the gateway's messages carry (set while
    // the receive thread is paused).
    void SetApplication(const TApplInfo* application);

    void SendInputs() override;
    void SendInputFrame1() override;
    void SendInputFrame2() override;
    void SendStatus() override;
    void ReceiveOutputs1(const CanRxFrame& frame) override;
    void ReceiveOutputs2(const CanRxFrame& frame) override;
    void ReceiveConfiguration(const CanRxFrame& frame) override;
    void ReceiveJ1939Frame(const CanRxFrame& frame) override;
    void ReceiveGasValue(const CanRxFrame& frame) override;
    // EPOS (percent) sets voltage input Index; JAIN and JDIN write their
    // value into the first transmit entry whose identifier is J1939Field,
    // and into that entry again whenever the master defines it anew.
    void SetInput(TChannelType kind, int index, int32_t value, uint32_t j1939Field = 0) override;
    // Kinds 14 (EGAS error) and 15 (EGAS VREF error).
    void SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind) override;

    // The input frames the master enabled (bit 0: 415; bit 2 or 5: 416).
    uint8_t EnableBits() const;
    uint16_t Egas() const;
    TJ1939TransmitEntry TransmitEntry(int index) const;
    TJ1939ReceiveEntry ReceiveEntry(int index) const;
    // The DM1 template: the frame of transmit entry 12.
    CanTxFrame DiagnosticFrame() const;

signals:
    // A forwarded message for an entry the master activated but never
    // defined: the master must restart (raised on the receive thread).
    void MasterRestartNeeded();

protected:
    void SendJ1939Frames();
    void ResetOutputsLocked(TEvents& events) override;

private:
    uint8_t EnableBits_ = 0;
    uint16_t LastEgas_ = 0;
    uint16_t Egas_ = 0;
    uint8_t EgasError_ = 0;
    int32_t EgasReference_ = 0;
    uint8_t EgasVrefError_ = 0;
    uint8_t FurtherFlag_ = 0; // sent in frame B, never set
    TJ1939Gateway Gateway_;
    uint64_t J1939NextTime_ = 0; // receive thread only
    const TApplInfo* Application_ = nullptr;
};

} // namespace vexa::sim
