/*
 * Simulates a GJF2 expansion module and its J1939 gateway, with the state guarded by the base
 * class's mutex_. The input frames are sent only while EnableBits_, set by configuration codes 76
 * and 77, allows them. Master output frames update the digital, current, EGAS and PWM outputs, and
 * the EGAS position is fed back into voltage input 0. Configuration codes the module does not
 * handle go first to TJ1939Gateway and then to the base class. After the input frames, SendInputs
 * writes the active J1939 transmit entries. Forwarded J1939 messages are decoded into channel
 * events through the receive entries that the gateway defined.
 */
#include "simulator/engine/GJF2expansion.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/Numbers.h"
#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"
#include "simulator/engine/StatusStream.h"

#include <algorithm>

namespace vexa::sim {

namespace {

// Codes 64 and 65 set the filters of voltage inputs 0-4 and 5-9, and code 66 sets the filters of
// the three frequency inputs.
constexpr uint8_t FirstVoltageFilterCode = 64;
constexpr uint8_t SecondVoltageFilterCode = 65;
constexpr uint8_t FrequencyFilterCode = 66;
// Code 76 replaces the enable bits with the OR of bytes 1-5, and code 77 ORs those bytes into the
// present bits.
constexpr uint8_t ReplaceEnableCode = 76;
constexpr uint8_t AddEnableCode = 77;
constexpr uint8_t EnableInputFrame1 = 0x01;
// Either bit 2 or bit 5 enables the second input frame.
constexpr uint8_t EnableInputFrame2 = 0x24;
constexpr uint8_t FrameBMark = 0x40;
constexpr uint8_t PwmGroupBit = 0x40;
constexpr int Gjf2DigitalOutputs = 6;
constexpr int PwmPerGroup = 3;
// The currents of the output frame: 13 bits each from bit 1 of byte 1 on.
constexpr size_t CurrentsStart = 14;
// The largest 10-bit count.
constexpr uint32_t VoltageCountMask = 1023;
// An expansion module's highest address; above it the module is an HZ2 master's own.
constexpr uint8_t HighestExpansionAddress = 3;
constexpr int32_t FullScalePercent = 100;

// Returns the single bit when set is nonzero, otherwise 0: Flag(1, 3) is 0x08.
uint8_t Flag(uint8_t set, unsigned bit) { return static_cast<uint8_t>(set ? 1u << bit : 0u); }

} // namespace

TGJF2expansion::TGJF2expansion(TCanInterface& can, uint8_t address) : TVEXAExpansion(can, mtGJF2, address)
{
    IdentityBaseId_ = 41;
    IdentityObject0_ = 0;
    IdentityObject128_ = 58016;
    IdentityObject129_[0] = 1;
    IdentityObject129_[1] = 22;
    IdentityObject134_[0] = 1;
    IdentityObject134_[1] = 0;
    // Address 1 gives 425, 426 and 427.
    InputFrameId1_ = 415 + 10 * address;
    InputFrameId2_ = 416 + 10 * address;
    StatusFrameId_ = 417 + 10 * address;
}

uint8_t TGJF2expansion::EnableBits() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return EnableBits_;
}

uint16_t TGJF2expansion::Egas() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return Egas_;
}

void TGJF2expansion::SendInputFrame1()
{
    SendPacedWith(NextInputTime1_, [this] { return (EnableBits_ & EnableInputFrame1) != 0; },
                  [this](TFrames& frames, TEvents&) {
                      TakeVoltageInputsLocked(0, 10);
                      FilterVoltageInputsLocked();
                      for (int half = 0; half < 2; ++half) {
                          const size_t first = static_cast<size_t>(half * 5);
                          CanTxFrame& frame = frames.Add(static_cast<uint32_t>(InputFrameId1_), 8);
                          const uint32_t lead = VoltageInputs_[first].Value;
                          // The low two bits of SendCounter_ go to bits 4-5 of byte 0: a counter
                          // of 6 gives 0x20.
                          const uint8_t counter = static_cast<uint8_t>((SendCounter_ % 4) << 4);
                          if (half == 0) {
                              // In frame A, byte 0 holds the supply, temperature, reference and
                              // EGAS VREF errors in bits 3-0, and byte 1 holds the open-load and
                              // overload flags of current outputs 0 and 1 in bits 4-7.
                              frame.Data[0] = static_cast<uint8_t>(counter | Flag(SupplyError_, 3) |
                                                                   Flag(TemperatureError_, 2) |
                                                                   Flag(ReferenceError_, 1) | Flag(EgasVrefError_, 0));
                              frame.Data[1] = static_cast<uint8_t>(
                                  Flag(CurrentOutputs_[1].OpenLoad, 7) | Flag(CurrentOutputs_[1].Overload, 6) |
                                  Flag(CurrentOutputs_[0].OpenLoad, 5) | Flag(CurrentOutputs_[0].Overload, 4));
                          } else {
                              frame.Data[0] = static_cast<uint8_t>(FrameBMark | counter | Flag(EgasError_, 3) |
                                                                   Flag(FurtherFlag_, 2));
                              // Digital outputs 0-5 from bit 2 up, each with PWM output i / 2.
                              for (int i = 0; i < Gjf2DigitalOutputs; ++i)
                                  frame.Data[1] = static_cast<uint8_t>(
                                      frame.Data[1] | Flag(DigitalOrPwmFlagLocked(DoutOverloadByte, i, i / 2),
                                                           static_cast<unsigned>(2 + i)));
                          }
                          // In both frames the lead input's top two bits share byte 1 with the
                          // flags, its low byte fills byte 2, and bytes 3-7 hold the other four
                          // inputs.
                          frame.Data[1] = static_cast<uint8_t>(frame.Data[1] | ((lead >> 8) & 0x03));
                          frame.Data[2] = static_cast<uint8_t>(lead);
                          uint32_t values[4];
                          for (size_t i = 0; i < 4; ++i)
                              values[i] = VoltageInputs_[first + 1 + i].Value;
                          PackTenBitStream(frame.Data + 3, 5, values, 4);
                          // Frame B carries the counter of the next frame.
                          ++SendCounter_;
                      }
                  });
}

void TGJF2expansion::SendInputFrame2()
{
    // This frame is gated on bit 2 or bit 5 of EnableBits_ in the same way that frame 1 is gated
    // on bit 0.
    SendFrequencyWords(3, 8, [this] { return (EnableBits_ & EnableInputFrame2) != 0; });
}

void TGJF2expansion::SendStatus()
{
    SendStatusFrame(8, [this](uint8_t* data) {
        // Five readings are packed into bytes 0-6, and byte 7 is zeroed.
        PackStatusStream(data, {StatusSupplyCounts(SupplyVoltage_), StatusVoltageCounts(EgasReference_),
                                StatusVoltageCounts(ReferenceVoltage_), StatusVoltageCounts(AuxVoltage_),
                                StatusTemperatureCounts(Temperature_)});
        data[7] = 0;
    });
}

void TGJF2expansion::ReceiveOutputs1(const CanRxFrame& frame)
{
    ReceiveLayoutOutputs(frame, {.digitalCount = Gjf2DigitalOutputs, .currentsStart = CurrentsStart, .currentCount = 2},
                         [this](const std::array<uint8_t, 8>& data, TEvents& events, bool reporting) {
                             // EGAS is little-endian in bytes 5-6: 0x34 and 0x02 give 564. It is
                             // stored on every frame, but it is reported and fed back only when a
                             // handler exists and the value differs from the last one reported.
                             Egas_ = static_cast<uint16_t>(data[5] | data[6] << 8);
                             if (!reporting || Egas_ == LastEgas_)
                                 return;
                             events.Change(ctEGAS, 0, Egas_);
                             LastEgas_ = Egas_;
                             // The throttle's position comes back on voltage input 0.
                             if (!VoltageInputs_.empty())
                                 VoltageInputs_[0].SetValue = Egas_ & VoltageCountMask;
                         });
}

void TGJF2expansion::ReceiveOutputs2(const CanRxFrame& frame)
{
    // Bit 6 of byte 0 picks the group: PWM outputs 0-2 or 3-5.
    const int first = (FrameByte(frame, 0) & PwmGroupBit) ? PwmPerGroup : 0;
    ReceiveLayoutPwm(frame, first, PwmPerGroup, 1, true);
}

void TGJF2expansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    const uint8_t code = FrameByte(frame, 0);
    // A unique_lock is used so the lock can be released before the base class's handler is called.
    std::unique_lock<std::mutex> lock(mutex_);
    switch (code) {
    case FirstVoltageFilterCode:
    case SecondVoltageFilterCode: {
        const size_t first = code == FirstVoltageFilterCode ? 0 : 5;
        // The size check leaves the coefficients alone for inputs the module does not have.
        for (size_t i = 0; i < 5 && first + i < VoltageInputs_.size(); ++i)
            VoltageInputs_[first + i].FilterCoefficient = FrameByte(frame, 1 + i);
        return;
    }
    case FrequencyFilterCode:
        for (size_t i = 0; i < 3 && i < FrequencyInputs_.size(); ++i)
            FrequencyInputs_[i].FilterCoefficient = FrameByte(frame, 1 + i);
        return;
    case ReplaceEnableCode:
    case AddEnableCode: {
        // When the enable bits are 0x01, code 77 with a byte of 0x04 gives 0x05, while code 76
        // gives 0x04.
        uint8_t bits = code == AddEnableCode ? EnableBits_ : 0;
        for (size_t i = 1; i <= 5; ++i)
            bits = static_cast<uint8_t>(bits | FrameByte(frame, i));
        EnableBits_ = bits;
        return;
    }
    default:
        // The J1939 codes are consumed by the gateway, and any other code falls through to the
        // base class.
        if (Gateway_.Configure(FrameBytes(frame).data(), Application_))
            return;
        break;
    }
    lock.unlock();
    TVEXAExpansion::ReceiveConfiguration(frame);
}

void TGJF2expansion::ResetOutputsLocked(TEvents& events)
{
    // An HZ2 master's own outputs keep their values.
    if (Address() > HighestExpansionAddress)
        return;
    TVEXAExpansion::ResetOutputsLocked(events);
    // EGAS is zeroed together with its last reported value, and the zero is reported as a change.
    LastEgas_ = Egas_ = 0;
    events.Change(ctEGAS, 0, 0);
}

void TGJF2expansion::SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind)
{
    // Only the two EGAS error kinds are stored here, and all other kinds go to the base class.
    if (errorKind != ekEgas && errorKind != ekEgasReference) {
        TVEXAExpansion::SetErrorFlag(kind, index, on, errorKind);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    (errorKind == ekEgas ? EgasError_ : EgasVrefError_) = on;
}

} // namespace vexa::sim

namespace vexa::sim {

void TGJF2expansion::SetApplication(const TApplInfo* application)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Application_ = application;
}

TJ1939TransmitEntry TGJF2expansion::TransmitEntry(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An index outside 0 to J1939EntryCount - 1 yields a default-constructed entry.
    return index >= 0 && index < J1939EntryCount ? Gateway_.Transmit[size_t(index)] : TJ1939TransmitEntry{};
}

TJ1939ReceiveEntry TGJF2expansion::ReceiveEntry(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < J1939EntryCount ? Gateway_.Receive[size_t(index)] : TJ1939ReceiveEntry{};
}

CanTxFrame TGJF2expansion::DiagnosticFrame() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return Gateway_.Transmit[J1939DiagnosticEntry].Frame;
}

void TGJF2expansion::SendInputs()
{
    // A disabled module sends nothing. J1939 frames follow both input frames.
    if (!Enabled())
        return;
    SendInputFrame1();
    SendInputFrame2();
    SendJ1939Frames();
}

void TGJF2expansion::SendJ1939Frames()
{
    // J1939NextTime_ is set to the bus time after each write, so a new round starts only once the
    // dispatch time passes the last write.
    if (!(DispatchTime() > J1939NextTime_))
        return;
    for (int i = 0; i < J1939EntryCount; ++i) {
        CanTxFrame frame;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const TJ1939TransmitEntry& entry = Gateway_.Transmit[size_t(i)];
            // Only an entry whose Active is exactly 1 is written. The frame is copied under the
            // lock and written without it.
            if (entry.Active != 1)
                continue;
            frame = entry.Frame;
        }
        Write(frame);
        unsigned found = 0;
        Bus().Wait(CanWriteDone, InputWriteWaitMs, &found);
        J1939NextTime_ = Bus().Time();
    }
}

void TGJF2expansion::ReceiveJ1939Frame(const CanRxFrame& frame)
{
    if (!HasOutputChangeHandler())
        return;
    // An identifier outside the gateway's range maps to -1 and is ignored.
    const int k = J1939ReceiveEntryOf(frame.ArbitrationId);
    if (k < 0)
        return;
    const std::array<uint8_t, 8> data = FrameBytes(frame);
    TEvents events;
    bool undefined = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        TJ1939ReceiveEntry& entry = Gateway_.Receive[size_t(k)];
        if (entry.Active != 1)
            return;
        // An undefined entry raises MasterRestartNeeded after the lock is released, instead of
        // reporting anything.
        undefined = !entry.Defined;
        if (!undefined) {
            // A message repeated unchanged reports nothing.
            if (std::equal(data.begin(), data.end(), entry.Frame.Data))
                return;
            std::copy(data.begin(), data.end(), entry.Frame.Data);
            // Each channel matched at definition time is decoded from the new data, and a field
            // that cannot be decoded is skipped.
            for (const TJ1939Field& field : entry.Channels)
                if (const std::optional<int32_t> value = J1939ValueOf(entry.Frame.Data, field))
                    events.Change(TChannelType(field.Kind), field.Number, *value);
        }
    }
    if (undefined) {
        // Activated but never defined: the master's configuration is incomplete.
        emit MasterRestartNeeded();
        return;
    }
    Emit(events);
}

void TGJF2expansion::ReceiveGasValue(const CanRxFrame& frame)
{
    if (!HasOutputChangeHandler())
        return;
    TEvents events;
    // Bytes 1-2 are read little-endian and shifted right by three: 0x40 and 0x01 give 320, which
    // becomes 40.
    events.Change(ctJGAS, 0, (FrameByte(frame, 1) + 256 * FrameByte(frame, 2)) >> 3);
    Emit(events);
}

void TGJF2expansion::SetInput(TChannelType kind, int index, int32_t value, uint32_t j1939Field)
{
    if (kind == ctEPOS) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (index >= 0 && index < VoltageInputCount()) {
            // A value of 50 percent gives 511.5, which rounds half-even to 512. A value of 150
            // gives 1535, which is clamped to 1023.
            const int64_t counts = RoundHalfEven(double(value) * VoltageCountMask / FullScalePercent);
            VoltageInputs_[size_t(index)].SetValue = uint32_t(std::clamp<int64_t>(counts, 0, VoltageCountMask));
        }
        return;
    }
    if (kind != ctJAIN && kind != ctJDIN) {
        TVEXAExpansion::SetInput(kind, index, value, j1939Field);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // JAIN and JDIN need an application and a non-negative index. A channel not found for this
    // module type and address is ignored.
    if (!Application_ || index < 0)
        return;
    const TChannel* channel = Application_->LookupChannel(kind, mtGJF2, unsigned(index), Address());
    if (!channel)
        return;
    // The gateway keeps this input and writes it into the matching transmit entry now and again
    // whenever that entry is redefined.
    Gateway_.SetInput({J1939FieldOf(*channel), j1939Field, uint32_t(value)});
}

} // namespace vexa::sim
