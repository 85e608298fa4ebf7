/*
 * Simulates a GJE expansion module on the CAN bus, with its state guarded by the base class's
 * mutex_. The constructor sets the identity values and the frame identifiers, which step by 10 per
 * address. SendInputFrame1 takes and filters the ten voltage inputs and sends them with sixteen
 * digital inputs as two paced frames, and SendStatus reports the reference voltage.
 * ReceiveOutputs1 turns master frames into events for four digital outputs and emits them after
 * the lock is released, and ReceiveConfiguration sets the filter coefficients of five voltage
 * inputs at a time.
 */
#include "simulator/engine/GJEexpansion.h"

#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"

namespace vexa::sim {

namespace {
constexpr uint8_t FrameBMark = 0x20;
constexpr int GjeDigitalOutputs = 4;
} // namespace

TGJEexpansion::TGJEexpansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtGJE, address)
{
    IdentityBaseId_ = 21;
    IdentityObject0_ = 10003;
    IdentityObject128_ = 58003;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 43;
    IdentityObject134_[0] = 4;
    IdentityObject134_[1] = 0;
    // Address 2 gives input frame 222 and status frame 223.
    InputFrameId1_ = 202 + 10 * address;
    StatusFrameId_ = 203 + 10 * address;
}

void TGJEexpansion::SendInputFrame1()
{
    SendPaced(NextInputTime1_, [this](TFrames& frames) {
        TakeVoltageInputsLocked(0, 10);
        FilterVoltageInputsLocked();
        for (int half = 0; half < 2; ++half) {
            const size_t first = static_cast<size_t>(half * 5);
            CanTxFrame& frame = frames.Add(static_cast<uint32_t>(InputFrameId1_), 8);
            const uint32_t lead = VoltageInputs_[first].Value;
            // Byte 0 carries the frame B mark, the reference error in bit 3 and the lead input's
            // top two bits, and byte 1 carries its low eight bits: a lead of 0x2A5 gives 0x02 and
            // 0xA5 in frame A.
            frame.Data[0] = static_cast<uint8_t>((half ? FrameBMark : 0) | (ReferenceError_ ? 0x08 : 0) | ((lead >> 8) & 0x03));
            frame.Data[1] = static_cast<uint8_t>(lead);
            uint32_t values[4];
            for (size_t i = 0; i < 4; ++i)
                values[i] = VoltageInputs_[first + 1 + i].Value;
            // Five bytes hold the other four 10-bit inputs exactly, 40 bits in all.
            PackTenBitStream(frame.Data + 2, 5, values, 4);
            uint8_t digital = 0;
            for (size_t i = 0; i < 8; ++i)
                if (DigitalInputs_[static_cast<size_t>(half * 8) + i] != 0)
                    digital = static_cast<uint8_t>(digital | (1u << i));
            frame.Data[7] = digital;
        }
    });
}

void TGJEexpansion::SendStatus()
{
    SendStatusFrame(5, [this](uint8_t* data) {
        // A reference voltage of 5000 gives r = 511. Bits 9-6 go to the low nibble of byte 0 (7),
        // and bits 5-0 go to the top six bits of byte 1 (0xFC).
        const int32_t r = (ReferenceVoltage_ * 1023 / 2) / 5000;
        data[0] = static_cast<uint8_t>(r >> 6);
        data[1] = static_cast<uint8_t>(r << 2);
        data[2] = data[3] = data[4] = 0;
    });
}

void TGJEexpansion::ReceiveOutputs1(const CanRxFrame& frame)
{
    const uint8_t byte0 = FrameByte(frame, 0);
    const uint8_t byte1 = FrameByte(frame, 1);
    // Bit 4 of byte 0, bit 0 of byte 0, bit 4 of byte 1 and bit 0 of byte 1 become outputs 0-3:
    // bytes 0x11 and 0x10 give 0b0111.
    const uint8_t newBits = static_cast<uint8_t>(((byte0 >> 4) & 1) | ((byte0 & 1) << 1) | (((byte1 >> 4) & 1) << 2) |
                                                 ((byte1 & 1) << 3));
    const bool reporting = HasOutputChangeHandler();
    const bool integrating = HasIntegrateHandler();
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Enabled_)
            return;
        NoteOutputFrameLocked(events);
        // The stored output bits are updated only when a change handler exists.
        if (reporting && newBits != DigitalOutputs_[0]) {
            for (int i = 0; i < GjeDigitalOutputs; ++i) {
                const uint8_t bit = static_cast<uint8_t>(1u << i);
                if ((newBits ^ DigitalOutputs_[0]) & bit)
                    events.Change(ctDOUT, i, newBits & bit);
            }
            DigitalOutputs_[0] = newBits;
        }
        if (integrating)
            for (int i = 0; i < GjeDigitalOutputs; ++i)
                if (DigitalOutputs_[static_cast<size_t>(DoutIntegratingByte + i)])
                    events.Integrate(ctDOUT, i, DigitalOutputs_[0] & (1u << i));
    }
    Emit(events);
}

void TGJEexpansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A byte 0 of zero selects inputs 0-4, and any other value selects inputs 5-9.
    const size_t first = FrameByte(frame, 0) == 0 ? 0 : 5;
    for (size_t i = 0; i < 5; ++i)
        VoltageInputs_[first + i].FilterCoefficient = FrameByte(frame, 1 + i);
}

} // namespace vexa::sim
