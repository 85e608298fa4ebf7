/*
 * Implements the Nuv model on top of TVEXAExpansion. The constructor fixes its identity values,
 * its frame identifiers and the one bit of the shared output frame it owns. The overrides build
 * its input and status frames, read its output bit and filter settings, and store the panel's axis
 * positions. SendInputFrame1 runs under the base class's pacing and lock: it copies and filters
 * the voltage inputs, then packs them into one 8-byte frame with the axes, the digital inputs and
 * an error code. Configuration codes other than the filter code, and input kinds other than DAC,
 * go to the base class.
 */
#include "simulator/engine/Nuv2expansion.h"

#include "model/Numbers.h"
#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"
#include "simulator/engine/StatusStream.h"

#include <algorithm>

namespace vexa::sim {

namespace {

// A configuration frame whose byte 0 is this code carries one filter coefficient per voltage
// input, from byte 1 on.
constexpr uint8_t FilterCode = 64;

// An axis as the frame carries it: x 255 / 25600 to nearest, 9-bit two's complement.
uint32_t DacField(int16_t value)
{
    // For example, 25600 gives 255 (0x0FF), -25600 gives -255 (0x101 once masked), and 100 gives
    // 0.996, rounded to 1.
    const int64_t scaled = RoundHalfEven(static_cast<double>(value) * 255.0 / DacFullScale);
    return static_cast<uint32_t>(scaled) & 0x1FFu;
}

} // namespace

// Only the low three address bits pick the output bit: address 3 gives mask 0x08, and so does
// address 11.
TNuv2expansion::TNuv2expansion(TCanInterface& can, uint8_t address)
    : TVEXAExpansion(can, mtNuv, address), OutputMask_(static_cast<uint8_t>(1u << (address & 7)))
{
    IdentityBaseId_ = 61;
    IdentityObject0_ = 0;
    IdentityObject128_ = 58012;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 5;
    IdentityObject134_[0] = 1;
    IdentityObject134_[1] = 0;
    // For example, address 3 sends its inputs on 646 and its status on 648.
    InputFrameId1_ = 616 + 10 * address;
    StatusFrameId_ = 618 + 10 * address;
}

void TNuv2expansion::SendInputFrame1()
{
    SendPaced(NextInputTime1_, [this](TFrames& frames) {
        TakeVoltageInputsLocked(0, 2);
        FilterVoltageInputsLocked();
        // When several errors are set, the reference error wins over the temperature error, which
        // wins over the supply error; the two bits hold one code.
        const uint8_t error = ReferenceError_ ? 3 : TemperatureError_ ? 2 : SupplyError_ ? 1 : 0;
        const auto din = [this](size_t i) { return DigitalInputs_[i] != 0 ? 1u : 0u; };
        CanTxFrame& frame = frames.Add(static_cast<uint32_t>(InputFrameId1_), 8);
        // For example, counter 6, a temperature error and input 9 on give 2<<6 | 2<<4 | 1 = 0xA1.
        frame.Data[0] = static_cast<uint8_t>((SendCounter_ % 4) << 6 | error << 4 | din(9));
        for (size_t i = 1; i <= 8; ++i)
            frame.Data[1] = static_cast<uint8_t>(frame.Data[1] | din(i) << (i - 1));
        frame.Data[2] = static_cast<uint8_t>(din(0) << 7);
        // From bit 1 of byte 2 on: the three axes (9 bits each), then the two
        // voltage inputs (10 bits each), up to the last bit of byte 7.
        size_t position = 17;
        for (const int16_t dac : DacValues_) {
            WriteBits(frame.Data, 8, position, 9, DacField(dac));
            position += 9;
        }
        for (size_t i = 0; i < 2; ++i) {
            WriteBits(frame.Data, 8, position, 10, VoltageInputs_[i].Value & 0x3FFu);
            position += 10;
        }
        // The counter moves only when a frame was built, because SendPaced calls this lambda only
        // when the pacing lets the send through.
        ++SendCounter_;
    });
}

void TNuv2expansion::SendStatus()
{
    SendStatusFrame(7, [this](uint8_t* data) {
        const int32_t r = StatusVoltageCounts(ReferenceVoltage_);
        // At the default 47 degrees: 77 x 248 / 160 = 119, plus 192 gives 311.
        const int32_t t = (Temperature_ + 30) * 248 / 160 + 192;
        PackStatusStream(data, {StatusSupplyCounts(SupplyVoltage_), r, r, StatusVoltageCounts(AuxVoltage_), t});
    });
}

void TNuv2expansion::ReceiveOutputs1(const CanRxFrame& frame)
{
    // The stored state and the reported value are the masked byte, so address 2 reports 4, not 1.
    const uint8_t states = static_cast<uint8_t>(FrameByte(frame, 1) & OutputMask_);
    const bool integrating = HasIntegrateHandler();
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A disabled module drops the frame without the watchdog's step.
        if (!Enabled_)
            return;
        NoteOutputFrameLocked(events);
        if (states != DigitalOutputs_[0]) {
            DigitalOutputs_[0] = states;
            events.Change(ctDOUT, 0, states);
        }
        if (integrating && DigitalOutputs_[DoutIntegratingByte])
            events.Integrate(ctDOUT, 0, DigitalOutputs_[0] & OutputMask_);
    }
    Emit(events);
}

void TNuv2expansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    if (FrameByte(frame, 0) != FilterCode) {
        TVEXAExpansion::ReceiveConfiguration(frame);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A coefficient of 0 turns filtering off for that input.
    for (size_t i = 0; i < VoltageInputs_.size(); ++i)
        VoltageInputs_[i].FilterCoefficient = FrameByte(frame, 1 + i);
}

void TNuv2expansion::SetInput(TChannelType kind, int index, int32_t value, uint32_t j1939Field)
{
    if (kind != ctDAC) {
        TVEXAExpansion::SetInput(kind, index, value, j1939Field);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Beyond full deflection the 9-bit field would spill into the next axis.
    if (index >= 0 && index < static_cast<int>(DacValues_.size()))
        DacValues_[static_cast<size_t>(index)] = static_cast<int16_t>(std::clamp(value, -DacFullScale, DacFullScale));
}

int32_t TNuv2expansion::DacValue(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < static_cast<int>(DacValues_.size()) ? DacValues_[static_cast<size_t>(index)] : 0;
}

} // namespace vexa::sim
