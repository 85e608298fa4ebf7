/*
 * Simulates the GJH module, which only sends. SendInputFrame1 packs the sixteen digital inputs and
 * ten voltage inputs into two frames with fixed identifiers, adds four error flags to the last
 * byte and notes an output frame each time, so no received frame is needed. SetErrorFlag stores
 * those four flags under mutex_ and passes other error kinds to the base class.
 */
#include "simulator/engine/GJHexpansion.h"

#include "simulator/engine/BitStream.h"

namespace vexa::sim {

namespace {

// Sets bit i for each nonzero input first + i, up to eight inputs. Inputs past the vector's end
// count as 0.
uint8_t DigitalByte(const std::vector<uint32_t>& inputs, size_t first)
{
    uint8_t byte = 0;
    for (size_t i = 0; i < 8 && first + i < inputs.size(); ++i)
        if (inputs[first + i] != 0)
            byte = static_cast<uint8_t>(byte | (1u << i));
    return byte;
}

} // namespace

TGJHexpansion::TGJHexpansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtGJH, address)
{
    IdentityBaseId_ = 1011;
    IdentityObject0_ = 0;
    IdentityObject128_ = 58006;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 0;
    IdentityObject134_[0] = 1;
    IdentityObject134_[1] = 0;
    InputFrameId1_ = GjhInputFrameA;
    InputFrameId2_ = GjhInputFrameB;
}

void TGJHexpansion::SendInputFrame1()
{
    // Sending is never gated.
    SendPacedWith(NextInputTime1_, [] { return true; }, [this](TFrames& frames, TEvents& events) {
        TakeVoltageInputsLocked(0, 10);
        // Noting an output frame on each send stands in for the outputs this module never
        // receives.
        NoteOutputFrameLocked(events);
        uint32_t values[5];
        CanTxFrame& a = frames.Add(GjhInputFrameA, 8);
        a.Data[0] = DigitalByte(DigitalInputs_, 0);
        for (size_t i = 0; i < 5; ++i)
            values[i] = VoltageInputs_[i].Value;
        // Five 10-bit values take 50 of the 56 bits in bytes 1-7.
        PackTenBitStream(a.Data + 1, 7, values, 5);
        CanTxFrame& b = frames.Add(GjhInputFrameB, 8);
        b.Data[0] = DigitalByte(DigitalInputs_, 8);
        for (size_t i = 0; i < 5; ++i)
            values[i] = VoltageInputs_[5 + i].Value;
        // Inputs 5-9 up to bit 6 of byte 7, then the flags.
        PackTenBitStream(b.Data + 1, 7, values, 5);
        // The flags are ORed into bits 5-0 of byte 7, above which the packed values end.
        b.Data[7] = static_cast<uint8_t>(b.Data[7] | (RadioError_ ? 0x20 : 0) | (EmergencyStop_ ? 0x10 : 0) |
                                         (BatteryLow_ ? 0x08 : 0) | (SecondAddressError_ ? 0x04 : 0) |
                                         (FurtherFlags_[0] ? 0x02 : 0) | (FurtherFlags_[1] ? 0x01 : 0));
    });
}

void TGJHexpansion::SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind)
{
    // Each known error kind selects its flag, and the lock is taken only for the single write.
    uint8_t* flag = nullptr;
    switch (errorKind) {
    case ekRadio:
        flag = &RadioError_;
        break;
    case ekEmergencyStop:
        flag = &EmergencyStop_;
        break;
    case ekBatteryLow:
        flag = &BatteryLow_;
        break;
    case ekSecondAddress:
        flag = &SecondAddressError_;
        break;
    default:
        TVEXAExpansion::SetErrorFlag(kind, index, on, errorKind);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    *flag = on;
}

} // namespace vexa::sim
