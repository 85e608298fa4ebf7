/*
 * Simulates the GJA module, whose eight voltage inputs, six current outputs and eight digital
 * outputs are split into two groups sharing one identifier in each direction. Input frame 1 goes
 * out as two frames, the second marked with 0x20. An output frame names its group in bit 4 of byte
 * 0; digital changes are reported for either group, but currents and integration only when the
 * group-1 frame arrives. Frame 2 carries the two frequency inputs, and the status frame packs
 * reference, supply and temperature into five bytes.
 */
#include "simulator/engine/GJAexpansion.h"

#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"

namespace vexa::sim {

namespace {

constexpr uint8_t FrameBMark = 0x20;
constexpr int CurrentOutputsPerGroup = 3;
constexpr int DigitalOutputsPerGroup = 4;

// The 13-bit current value `n` (0-2) of an output frame, from bit 9 on.
int16_t ReceivedCurrent(const uint8_t* data, int n)
{
    // Value 0 starts at bit 9, value 1 at bit 22 and value 2 at bit 35.
    return ReadThirteenBitSigned(data, 8, static_cast<size_t>(9 + 13 * n));
}

} // namespace

TGJAexpansion::TGJAexpansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtGJA, address)
{
    IdentityBaseId_ = 11;
    IdentityObject0_ = 10004;
    IdentityObject128_ = 58002;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 68;
    IdentityObject134_[0] = 4;
    IdentityObject134_[1] = 0;
    InputFrameId1_ = 103 + 10 * address;
    InputFrameId2_ = 104 + 10 * address;
    StatusFrameId_ = 105 + 10 * address;
}

uint8_t TGJAexpansion::ModuleFlagsLocked() const
{
    uint8_t flags = 0;
    if (TemperatureError_)
        flags |= 0x04;
    if (ReferenceError_)
        flags |= 0x08;
    if (SupplyError_)
        flags |= 0x10;
    return flags;
}

// Outputs first+2, first+1 and first: overload and open load, two bits each
// from bit 0 up.
uint8_t TGJAexpansion::CurrentFlagsLocked(int first) const
{
    uint8_t flags = 0;
    for (int i = 0; i < CurrentOutputsPerGroup; ++i) {
        // The order is reversed, so output first + 2 lands in bits 0-1. With first 3, output 5
        // takes bits 0-1, output 4 bits 2-3 and output 3 bits 4-5.
        const TCurrentOutput& output = CurrentOutputs_[static_cast<size_t>(first + CurrentOutputsPerGroup - 1 - i)];
        if (output.Overload)
            flags |= static_cast<uint8_t>(1u << (2 * i));
        if (output.OpenLoad)
            flags |= static_cast<uint8_t>(2u << (2 * i));
    }
    return flags;
}

void TGJAexpansion::SendInputFrame1()
{
    SendPaced(NextInputTime1_, [this](TFrames& frames) {
        TakeVoltageInputsLocked(0, 8);
        FilterVoltageInputsLocked();
        // Half 0 carries voltage inputs 0-3 and current outputs 0-2. Half 1 carries inputs 4-7,
        // outputs 3-5 and the 0x20 mark.
        for (int half = 0; half < 2; ++half) {
            CanTxFrame& frame = frames.Add(static_cast<uint32_t>(InputFrameId1_), 8);
            frame.Data[0] = static_cast<uint8_t>(ModuleFlagsLocked() | (half ? FrameBMark : 0));
            frame.Data[1] = CurrentFlagsLocked(half * CurrentOutputsPerGroup);
            frame.Data[2] = 0;
            uint32_t values[4];
            for (int i = 0; i < 4; ++i)
                values[i] = VoltageInputs_[static_cast<size_t>(half * 4 + i)].Value;
            PackTenBitStream(frame.Data + 3, 5, values, 4);
        }
    });
}

void TGJAexpansion::SendInputFrame2()
{
    SendPaced(NextInputTime2_, [this](TFrames& frames) {
        TakeFrequencyInputsLocked(0, 2);
        FilterFrequencyInputsLocked();
        // The frame is four bytes long, each value high byte first; 0x1234 is sent as 0x12, 0x34.
        CanTxFrame& frame = frames.Add(static_cast<uint32_t>(InputFrameId2_), 4);
        for (int i = 0; i < 2; ++i) {
            const uint32_t value = FrequencyInputs_[static_cast<size_t>(i)].Value;
            frame.Data[2 * i] = static_cast<uint8_t>(value >> 8);
            frame.Data[2 * i + 1] = static_cast<uint8_t>(value);
        }
    });
}

void TGJAexpansion::SendStatus()
{
    SendStatusFrame(5, [this](uint8_t* data) {
        // These are truncating integer scalings: reference 5000 gives r 512, supply 60 gives s
        // 746, and temperature 25 gives t 277. Byte 0 takes r's bits 6-13. Byte 1 takes r's low
        // six bits above s's bits 8-9, byte 2 takes s's low byte, and t's high eight bits and low
        // two bits fill byte 3 and the top of byte 4. With these numbers the bytes are 8, 2, 234,
        // 69 and 64.
        const int32_t r = ReferenceVoltage_ * 1024 / 10000;
        const int32_t s = SupplyVoltage_ * 373 / 30;
        const int32_t t = (Temperature_ + 30) * 248 / 160 + 192;
        data[0] = static_cast<uint8_t>(r >> 6);
        data[1] = static_cast<uint8_t>((r << 2) + (s >> 8));
        data[2] = static_cast<uint8_t>(s);
        data[3] = static_cast<uint8_t>(t >> 2);
        data[4] = static_cast<uint8_t>(t << 6);
    });
}

void TGJAexpansion::ReceiveOutputs1(const CanRxFrame& frame)
{
    const std::array<uint8_t, 8> data = FrameBytes(frame);
    // The handlers are checked before locking. Events are collected under the lock and emitted
    // after it is released, so handlers run without mutex_ held.
    const bool reporting = HasOutputChangeHandler();
    const bool integrating = HasIntegrateHandler();
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A disabled module ignores output frames entirely.
        if (!Enabled_)
            return;
        NoteOutputFrameLocked(events);
        // Group 1 covers current outputs 3-5 and digital outputs 4-7.
        const int group = (data[0] >> 4) & 1;
        const uint8_t groupShift = static_cast<uint8_t>(group * DigitalOutputsPerGroup);
        for (int n = 0; n < CurrentOutputsPerGroup; ++n)
            CurrentOutputs_[static_cast<size_t>(group * CurrentOutputsPerGroup + n)].Received = ReceivedCurrent(data.data(), n);
        if (reporting) {
            const uint8_t groupMask = static_cast<uint8_t>(0x0Fu << groupShift);
            // For example, in group 1 a low nibble of 0x5 in byte 0 gives newBits 0x50 under mask
            // 0xF0.
            const uint8_t newBits = static_cast<uint8_t>((data[0] & 0x0Fu) << groupShift);
            // Currents are compared only once the group-1 frame arrives, so all six are checked in
            // one pass.
            if (group == 1) {
                for (size_t i = 0; i < CurrentOutputs_.size(); ++i) {
                    TCurrentOutput& output = CurrentOutputs_[i];
                    if (output.Received != output.LastReported) {
                        events.Change(ctCOUT, static_cast<int>(i), ScaledCurrent(output.Received));
                        output.LastReported = output.Received;
                    }
                }
            }
            for (int i = groupShift; i < groupShift + DigitalOutputsPerGroup; ++i) {
                const uint8_t bit = static_cast<uint8_t>(1u << i);
                // A change is reported only for bits that differ, and the comparison is made
                // before the block is updated below.
                if ((DigitalOutputs_[0] ^ newBits) & bit)
                    events.Change(ctDOUT, i, newBits & bit);
            }
            // The other group's bits are kept as they are.
            DigitalOutputs_[0] = static_cast<uint8_t>((DigitalOutputs_[0] & ~groupMask) | newBits);
            // Integration events come once per group-1 frame and cover all current and digital
            // outputs marked as integrating.
            if (group == 1 && integrating) {
                for (size_t i = 0; i < CurrentOutputs_.size(); ++i)
                    if (CurrentOutputs_[i].Integrating)
                        events.Integrate(ctCOUT, static_cast<int>(i), ScaledCurrent(CurrentOutputs_[i].Received));
                for (int i = 0; i < DigitalOutputCount; ++i)
                    if (DigitalOutputs_[static_cast<size_t>(DoutIntegratingByte + i)])
                        events.Integrate(ctDOUT, i, DigitalOutputs_[0] & (1u << i));
            }
        }
    }
    Emit(events);
}

void TGJAexpansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An identifier ending in 0 carries the eight voltage coefficients in bytes 0-7. Any other
    // ending carries one frequency coefficient in byte 6, for the input that bit 7 of byte 0
    // selects.
    if (frame.ArbitrationId % 10 == 0) {
        for (size_t i = 0; i < 8 && i < VoltageInputs_.size(); ++i)
            VoltageInputs_[i].FilterCoefficient = FrameByte(frame, i);
    } else {
        const size_t input = (FrameByte(frame, 0) & 0x80) ? 1 : 0;
        FrequencyInputs_[input].FilterCoefficient = FrameByte(frame, 6);
    }
}

} // namespace vexa::sim
