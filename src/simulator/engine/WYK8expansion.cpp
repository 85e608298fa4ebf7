/*
 * Simulates the WYK8 console's inputs and outputs. The constructor sets the identity values and
 * input frame ids. The two input senders build frames from the shared input state inside
 * SendPaced, and the receive methods pass output frames to the shared layout handlers. The alarm
 * configuration and the VREF-B error flag are handled here, and anything else goes to the base
 * class.
 */
#include "simulator/engine/WYK8expansion.h"

#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"

namespace vexa::sim {

namespace {

constexpr uint8_t AlarmCode = 194;
constexpr int Wyk8DigitalOutputs = 6;
// The currents of frame 1821: 13 bits each from bit 4 of byte 1 on.
constexpr size_t CurrentsStart = 12;

} // namespace

TWYK8expansion::TWYK8expansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtWYK8, address)
{
    IdentityBaseId_ = 181;
    IdentityObject0_ = 0;
    IdentityObject128_ = 58015;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 0;
    IdentityObject134_[0] = 1;
    IdentityObject134_[1] = 0;
    InputFrameId1_ = Wyk8InputFrameA;
    InputFrameId2_ = Wyk8FrequencyFrame;
}

void TWYK8expansion::SendInputFrame1()
{
    // One paced pass adds three frames back to back. A holds error flags, output fault flags and
    // voltage inputs 0-3, B holds voltage inputs 4-9, and C holds the digital inputs. SendCounter_
    // goes up once per pass.
    SendPaced(NextInputTime1_, [this](TFrames& frames) {
        TakeVoltageInputsLocked(0, 10);
        FilterVoltageInputsLocked();
        // Turns any nonzero value into one set bit at the given position.
        const auto flag = [](uint8_t set, unsigned bit) { return static_cast<uint8_t>(set ? 1u << bit : 0u); };
        CanTxFrame& a = frames.Add(Wyk8InputFrameA, 8);
        a.Data[0] = static_cast<uint8_t>(flag(SupplyError_, 5) | flag(TemperatureError_, 4) | flag(VrefBError_, 1) |
                                         flag(ReferenceError_, 0));
        // Current outputs 1 and 0 use bits 7-4 and digital outputs 5 and 4 use bits 3-0, with
        // open-load above overload for each.
        a.Data[1] = static_cast<uint8_t>(
            flag(CurrentOutputs_[1].OpenLoad, 7) | flag(CurrentOutputs_[1].Overload, 6) |
            flag(CurrentOutputs_[0].OpenLoad, 5) | flag(CurrentOutputs_[0].Overload, 4) |
            flag(DigitalOutputs_[DoutOpenLoadByte + 5], 3) | flag(DigitalOutputs_[DoutOverloadByte + 5], 2) |
            flag(DigitalOutputs_[DoutOpenLoadByte + 4], 1) | flag(DigitalOutputs_[DoutOverloadByte + 4], 0));
        // Digital outputs 0-3 take two bits each, overload at bit 2i and open-load at bit 2i+1.
        // Output 2 therefore uses bits 4 and 5, the reverse of byte 1's order.
        for (unsigned i = 0; i < 4; ++i)
            a.Data[2] = static_cast<uint8_t>(a.Data[2] | flag(DigitalOutputs_[DoutOverloadByte + i], 2 * i) |
                                             flag(DigitalOutputs_[DoutOpenLoadByte + i], 2 * i + 1));
        uint32_t values[6];
        for (size_t i = 0; i < 4; ++i)
            values[i] = VoltageInputs_[i].Value;
        // Four 10-bit values take 40 bits and fill bytes 3-7 exactly; frame B's six values take 60
        // of its 64 bits.
        PackTenBitStream(a.Data + 3, 5, values, 4);

        CanTxFrame& b = frames.Add(Wyk8InputFrameB, 8);
        for (size_t i = 0; i < 6; ++i)
            values[i] = VoltageInputs_[4 + i].Value;
        PackTenBitStream(b.Data, 8, values, 6);

        CanTxFrame& c = frames.Add(Wyk8InputFrameC, 2);
        // Bit i of byte 0 carries digital input 2+i, and inputs 0 and 1 go to bits 6 and 7 of byte
        // 1.
        for (unsigned i = 0; i < 8; ++i)
            c.Data[0] = static_cast<uint8_t>(c.Data[0] | flag(DigitalInputs_[2 + i] != 0, i));
        c.Data[1] = static_cast<uint8_t>(flag(DigitalInputs_[0] != 0, 6) | flag(DigitalInputs_[1] != 0, 7));
        ++SendCounter_;
    });
}

void TWYK8expansion::SendInputFrame2()
{
    SendPaced(NextInputTime2_, [this](TFrames& frames) {
        TakeFrequencyInputsLocked(0, 4);
        FilterFrequencyInputsLocked();
        CanTxFrame& frame = frames.Add(Wyk8FrequencyFrame, 8);
        for (size_t i = 0; i < 4; ++i) {
            const uint32_t value = FrequencyInputs_[i].Value;
            // Only the low 16 bits are sent, high byte first, the reverse of the PWM words that
            // are read low byte first.
            frame.Data[2 * i] = static_cast<uint8_t>(value >> 8);
            frame.Data[2 * i + 1] = static_cast<uint8_t>(value);
        }
    });
}

void TWYK8expansion::ReceiveOutputs1(const CanRxFrame& frame)
{
    // The six digital states are the low bits of byte 0, and the two currents start at bit 12.
    ReceiveLayoutOutputs(frame, {.digitalCount = Wyk8DigitalOutputs, .currentsStart = CurrentsStart, .currentCount = 2});
}

void TWYK8expansion::ReceiveOutputs2(const CanRxFrame& frame)
{
    // 1822: PWM outputs 0-3; 1823: outputs 4 and 5, and only 1822 keeps the
    // link alive.
    const bool second = frame.ArbitrationId == Wyk8PwmFrameB;
    // In both frames the PWM words start at byte 0.
    ReceiveLayoutPwm(frame, second ? 4 : 0, second ? 2 : 4, 0, !second);
}

void TWYK8expansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    // Only a first byte equal to AlarmCode is an alarm; every other configuration goes to the base
    // class.
    if (FrameByte(frame, 0) != AlarmCode) {
        TVEXAExpansion::ReceiveConfiguration(frame);
        return;
    }
    const uint8_t alarm = FrameByte(frame, 1);
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A repeated alarm value emits nothing. Because LastAlarm_ starts at 0, a first alarm of 0
        // is not reported.
        if (alarm == LastAlarm_)
            return;
        events.Change(ctALRM, 0, alarm);
        LastAlarm_ = alarm;
    }
    Emit(events);
}

void TWYK8expansion::SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind)
{
    // Only ekReferenceB is kept here, without reaching the base class, and it sets bit 1 of byte 0
    // in frame 1816.
    if (errorKind != ekReferenceB) {
        TVEXAExpansion::SetErrorFlag(kind, index, on, errorKind);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    VrefBError_ = on;
}

} // namespace vexa::sim
