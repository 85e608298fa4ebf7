/*
 * Simulates the GJA2 module on top of TVEXAExpansion. The constructor sets the identity values and
 * the frame identifiers derived from the address. The send methods build input and status frames
 * through the base class's pacing helpers, and the receive methods decode the master's frames into
 * the channel records. Configuration codes 64, 65 and 72 are handled here: they set filter
 * coefficients or the enable bits that gate both input frames. Other codes go to the base class.
 */
#include "simulator/engine/GJA2expansion.h"

#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"
#include "simulator/engine/StatusStream.h"

namespace vexa::sim {

namespace {

constexpr uint8_t VoltageFilterCode = 64;
constexpr uint8_t FrequencyFilterCode = 65;
constexpr uint8_t EnableCode = 72;
constexpr uint8_t EnableInputFrame1 = 0x01;
constexpr uint8_t EnableInputFrame2 = 0x04;
constexpr int Gja2DigitalOutputs = 4;
// The currents of the output frame: 13 bits each from bit 4 of byte 1 on.
constexpr size_t CurrentsStart = 12;

} // namespace

TGJA2expansion::TGJA2expansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtGJA2, address)
{
    IdentityBaseId_ = 31;
    IdentityObject0_ = 0;
    IdentityObject128_ = 58013;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 13;
    IdentityObject134_[0] = 1;
    IdentityObject134_[1] = 0;
    // For example, address 2 gives identifiers 335, 336 and 337.
    InputFrameId1_ = 315 + 10 * address;
    InputFrameId2_ = 316 + 10 * address;
    StatusFrameId_ = 317 + 10 * address;
}

uint8_t TGJA2expansion::EnableBits() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return EnableBits_;
}

void TGJA2expansion::SendInputFrame1()
{
    // Paced by NextInputTime1_, and built only while bit 0 of the enable bits is set.
    SendPacedWith(NextInputTime1_, [this] { return (EnableBits_ & EnableInputFrame1) != 0; },
                  [this](TFrames& frames, TEvents&) {
                      TakeVoltageInputsLocked(0, 4);
                      FilterVoltageInputsLocked();
                      CanTxFrame& frame = frames.Add(static_cast<uint32_t>(InputFrameId1_), 8);
                      // A two-bit rolling counter fills bits 7-6; SendCounter_ 5 gives 0x40. The
                      // module's error flags fill the lower bits.
                      frame.Data[0] = static_cast<uint8_t>((SendCounter_ % 4) << 6 | (SupplyError_ ? 0x20 : 0) |
                                                           (TemperatureError_ ? 0x10 : 0) | (VrefBError_ ? 0x02 : 0) |
                                                           (ReferenceError_ ? 0x01 : 0));
                      // Each current output takes two bits: bit 2i for overload, bit 2i + 1 for
                      // open load.
                      for (size_t i = 0; i < CurrentOutputs_.size() && i < 4; ++i) {
                          if (CurrentOutputs_[i].Overload)
                              frame.Data[1] = static_cast<uint8_t>(frame.Data[1] | 1u << (2 * i));
                          if (CurrentOutputs_[i].OpenLoad)
                              frame.Data[1] = static_cast<uint8_t>(frame.Data[1] | 2u << (2 * i));
                      }
                      // Digital output i shares its bits with PWM output i / 2.
                      for (int i = 0; i < Gja2DigitalOutputs; ++i) {
                          if (DigitalOrPwmFlagLocked(DoutOverloadByte, i, i / 2))
                              frame.Data[2] = static_cast<uint8_t>(frame.Data[2] | 1u << (2 * i));
                          if (DigitalOrPwmFlagLocked(DoutOpenLoadByte, i, i / 2))
                              frame.Data[2] = static_cast<uint8_t>(frame.Data[2] | 2u << (2 * i));
                      }
                      uint32_t values[4];
                      for (size_t i = 0; i < 4; ++i)
                          values[i] = VoltageInputs_[i].Value;
                      // Four 10-bit values fill bytes 3-7 exactly.
                      PackTenBitStream(frame.Data + 3, 5, values, 4);
                      // The counter advances only when a frame is built, so the rolling field
                      // counts frames actually sent.
                      ++SendCounter_;
                  });
}

void TGJA2expansion::SendInputFrame2()
{
    // Gated by bit 2 of the enable bits.
    SendFrequencyWords(2, 4, [this] { return (EnableBits_ & EnableInputFrame2) != 0; });
}

void TGJA2expansion::SendStatus()
{
    SendStatusFrame(8, [this](uint8_t* data) {
        PackStatusStream(data, {StatusSupplyCounts(SupplyVoltage_), StatusVoltageCounts(ReferenceVoltage_),
                                StatusVoltageCounts(VrefBValue_), StatusVoltageCounts(AuxVoltage_),
                                StatusTemperatureCounts(Temperature_)});
        data[7] = 0;
    });
}

void TGJA2expansion::ReceiveOutputs1(const CanRxFrame& frame)
{
    ReceiveLayoutOutputs(frame, {.digitalCount = Gja2DigitalOutputs,
                                 .currentsStart = CurrentsStart,
                                 .currentCount = 4,
                                 .integrateWithReports = true});
}

void TGJA2expansion::ReceiveOutputs2(const CanRxFrame& frame)
{
    ReceiveLayoutPwm(frame, 0, 4, 0, true);
}

void TGJA2expansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    const uint8_t code = FrameByte(frame, 0);
    // Other codes return before the lock is taken, so the base class handles them without this
    // method holding mutex_.
    if (code != VoltageFilterCode && code != FrequencyFilterCode && code != EnableCode) {
        TVEXAExpansion::ReceiveConfiguration(frame);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (code == VoltageFilterCode) {
        for (size_t i = 0; i < 4 && i < VoltageInputs_.size(); ++i)
            VoltageInputs_[i].FilterCoefficient = FrameByte(frame, 1 + i);
    } else if (code == FrequencyFilterCode) {
        for (size_t i = 0; i < 2 && i < FrequencyInputs_.size(); ++i)
            FrequencyInputs_[i].FilterCoefficient = FrameByte(frame, 1 + i);
    } else {
        // The four bytes are ORed together, so a bit set in any of them enables its frame. For
        // example, byte 1 0x01 and byte 3 0x04 give 0x05, which enables both input frames.
        EnableBits_ = static_cast<uint8_t>(FrameByte(frame, 1) | FrameByte(frame, 2) | FrameByte(frame, 3) |
                                           FrameByte(frame, 4));
    }
}

void TGJA2expansion::SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind)
{
    // Only the reference-B kind is handled here; every other kind goes to the base class.
    if (errorKind != ekReferenceB) {
        TVEXAExpansion::SetErrorFlag(kind, index, on, errorKind);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    VrefBError_ = on;
}

} // namespace vexa::sim
