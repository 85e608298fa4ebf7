/*
 * Implements what all simulated expansion modules share: channel tables sized from MaxChannels,
 * identity replies, the date reply to configuration 0/16, the output watchdog, output resets, the
 * panel's setters, and the input filtering and pacing helpers. Each operation that changes state
 * locks mutex_ and collects TEvents (and frames) under the lock. Signals are emitted and frames
 * are written only after the lock is released. The watchdog runs only where HasWatchdog holds:
 * SetEnabled(true) and each output frame push the expiry 500 ms ahead. CheckWatchdog, polled on
 * the receive thread, raises the timeout and zeroes every output once the expiry has passed.
 * Setters store only SetValue; the send paths copy it into Value and filter it when a frame goes
 * out.
 */
#include "simulator/engine/VEXAExpansion.h"

#include "model/MaxChannels.h"
#include "model/Numbers.h"
#include "simulator/engine/CurrentFrame.h"
#include "simulator/engine/FrameBytes.h"

#include <QDate>
#include <QMetaMethod>
#include <QRandomGenerator>

#include <algorithm>

namespace vexa::sim {

namespace {

// MaxChannels of the kind for the type, as a count (the low byte; none below 0).
size_t ChannelCount(TChannelType kind, uint8_t moduleType)
{
    // A module type beyond the table gets no channels, so every table stays empty.
    if (moduleType >= ModuleTypeCount)
        return 0;
    // Only the low byte counts: a table value of 264 gives 8 channels.
    const int32_t count = MaxChannels[kind][moduleType];
    return count > 0 ? static_cast<size_t>(count & 0xFF) : 0;
}

// The module's serial number base: 0 .. 65534.
uint16_t DrawSerialBase() { return static_cast<uint16_t>(QRandomGenerator::global()->bounded(65535u)); }

constexpr int32_t MaxVoltageCounts = 1023;
constexpr int32_t FullScaleMillivolts = 5000;

} // namespace

// The table's COUT and DOUT counts are halved: a COUT count of 8 gives 4 current outputs. Digital
// outputs are also capped at DigitalOutputCount. The object name is the type name, an underscore
// and the address, with an empty type name for an unknown type.
TVEXAExpansion::TVEXAExpansion(TCanInterface& can, uint8_t moduleType, uint8_t address)
    : can_(can),
      Address_(address),
      ModuleType_(moduleType),
      SerialBase_(DrawSerialBase()),
      digitalOutputs_(static_cast<int>(std::min<size_t>(ChannelCount(ctDOUT, moduleType) / 2, DigitalOutputCount)))
{
    setObjectName(QString::fromLatin1(moduleType < ModuleTypeCount ? ModuleTypeNames[moduleType] : "") +
                  QStringLiteral("_") + QString::number(address));
    VoltageInputs_.resize(ChannelCount(ctVIN, moduleType));
    DigitalInputs_.resize(ChannelCount(ctDIN, moduleType));
    FrequencyInputs_.resize(ChannelCount(ctFIN, moduleType));
    CurrentOutputs_.resize(ChannelCount(ctCOUT, moduleType) / 2);
    PwmOutputs_.resize(ChannelCount(ctPWM, moduleType));
}

TVEXAExpansion::~TVEXAExpansion() = default;

// This relies on the numeric order of the module type constants from mtGJA to mtHZ2.
bool TVEXAExpansion::HasWatchdog() const { return Address_ <= 3 && ModuleType_ >= mtGJA && ModuleType_ <= mtHZ2; }

bool TVEXAExpansion::HasOutputChangeHandler() const
{
    // The method is looked up once. Callers use the check to skip reports that no slot would
    // receive.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TVEXAExpansion::OnOutputChange);
    return isSignalConnected(signal);
}

bool TVEXAExpansion::HasIntegrateHandler() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TVEXAExpansion::OnIntegrate);
    return isSignalConnected(signal);
}

void TVEXAExpansion::Emit(const TEvents& events)
{
    // Items are emitted in the order they were gathered. Kind 0 is a change, kind 1 an integrate
    // report, and anything else a timeout for this module's ModId.
    for (const TEvents::Item& item : events.items_) {
        switch (item.what) {
        case 0:
            emit OnOutputChange(item.kind, static_cast<quint8>(item.index), item.value);
            break;
        case 1:
            emit OnIntegrate(item.kind, static_cast<quint8>(item.index), item.value);
            break;
        default:
            emit OnTimeout(ModId(), item.value != 0);
            break;
        }
    }
}

CanTxFrame& TVEXAExpansion::TFrames::Add(uint32_t id, uint8_t length)
{
    CanTxFrame& frame = Frames[Count++];
    // The slot is cleared first, so bytes past the length, and bytes from an earlier use, are
    // zero.
    frame = CanTxFrame{};
    frame.ArbitrationId = id;
    frame.DataLength = length;
    return frame;
}

void TVEXAExpansion::Write(const CanTxFrame& frame) { can_.Write(frame); }

void TVEXAExpansion::Write(const TFrames& frames)
{
    for (int i = 0; i < frames.Count; ++i)
        can_.Write(frames.Frames[i]);
}

uint64_t TVEXAExpansion::DispatchTime() const
{
    const CanRxFrame* frame = CurrentFrame();
    return frame ? frame->Timestamp : can_.Time();
}

void TVEXAExpansion::WritePaced(const TFrames& frames, uint64_t& nextTime)
{
    Write(frames);
    unsigned found = 0;
    // The wait is capped at InputWriteWaitMs. nextTime counts from the interface's time after the
    // wait: a time of 1,000,000 gives 1,200,000.
    can_.Wait(CanWriteDone, InputWriteWaitMs, &found);
    nextTime = can_.Time() + InputFrameSpacing;
}

void TVEXAExpansion::SendInputs()
{
    // Each frame's own send checks the enabled state again under the lock.
    if (!Enabled())
        return;
    SendInputFrame1();
    SendInputFrame2();
}

void TVEXAExpansion::SendIdentity(uint8_t object)
{
    CanTxFrame frame;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Enabled_)
            return;
    }
    // For example, a base of 61 at address 2 answers on 63.
    frame.ArbitrationId = IdentityBaseId_ + Address_;
    frame.DataLength = 4;
    frame.Data[0] = 0;
    frame.Data[1] = object;
    switch (object) {
    case 0:
        frame.Data[2] = static_cast<uint8_t>(IdentityObject0_);
        frame.Data[3] = static_cast<uint8_t>(IdentityObject0_ >> 8);
        break;
    case 1: {
        // The serial goes out low byte first over four bytes: base 1000 at address 2 gives 1002,
        // sent as 0xEA 0x03 0x00 0x00, with a length of 6.
        const uint32_t serial = static_cast<uint32_t>(SerialBase_) + Address_;
        frame.DataLength = 6;
        for (int i = 0; i < 4; ++i)
            frame.Data[2 + i] = static_cast<uint8_t>(serial >> (8 * i));
        break;
    }
    case 128:
        // The word goes out low byte first.
        frame.Data[2] = static_cast<uint8_t>(IdentityObject128_);
        frame.Data[3] = static_cast<uint8_t>(IdentityObject128_ >> 8);
        break;
    case 129:
        frame.Data[2] = IdentityObject129_[0];
        frame.Data[3] = IdentityObject129_[1];
        break;
    case 134:
        frame.Data[2] = IdentityObject134_[0];
        frame.Data[3] = IdentityObject134_[1];
        break;
    default:
        // An object the modules do not know: answered with zeros.
        break;
    }
    Write(frame);
}

void TVEXAExpansion::ReceiveOutputs1(const CanRxFrame&)
{
    // The base version makes no enabled check; it only takes the watchdog's step.
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        NoteOutputFrameLocked(events);
    }
    Emit(events);
}

// The call is qualified, so a model's override of ReceiveOutputs1 is not run for the second output
// frame.
void TVEXAExpansion::ReceiveOutputs2(const CanRxFrame& frame) { TVEXAExpansion::ReceiveOutputs1(frame); }

void TVEXAExpansion::NoteOutputFrameLocked(TEvents& events)
{
    if (!HasWatchdog())
        return;
    // A first frame after a stop or an expiry reports the link as back (Timeout false).
    if (!watchdogRunning_)
        events.Timeout(false);
    watchdogRunning_ = true;
    watchdogExpiry_ = WatchdogClock::now() + WatchdogInterval;
}

// The result is the expiry to wait for. It is none when the watchdog is stopped, and none right
// after an expiry; the watchdog then stays off until the next output frame or SetEnabled(true).
std::optional<WatchdogClock::time_point> TVEXAExpansion::CheckWatchdog(WatchdogClock::time_point now)
{
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!watchdogRunning_)
            return std::nullopt;
        if (now < watchdogExpiry_)
            return watchdogExpiry_;
        events.Timeout(true);
        watchdogRunning_ = false;
        // The call is virtual, so a model can zero and report its own extra outputs here.
        ResetOutputsLocked(events);
    }
    Emit(events);
    return std::nullopt;
}

void TVEXAExpansion::ReceiveConfiguration(const CanRxFrame& frame)
{
    if (FrameByte(frame, 0) != 0 || FrameByte(frame, 1) != 16)
        return;
    const QDate today = QDate::currentDate();
    CanTxFrame reply;
    // The reply goes out on the next identifier after the request: a request on 614 is answered on
    // 615, with the year modulo 100, then the month and the day.
    reply.ArbitrationId = frame.ArbitrationId + 1;
    reply.DataLength = 4;
    reply.Data[0] = 16;
    reply.Data[1] = static_cast<uint8_t>(today.year() % 100);
    reply.Data[2] = static_cast<uint8_t>(today.month());
    reply.Data[3] = static_cast<uint8_t>(today.day());
    Write(reply);
}

void TVEXAExpansion::ResetOutputs()
{
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ResetOutputsLocked(events);
    }
    Emit(events);
}

void TVEXAExpansion::ResetOutputsLocked(TEvents& events)
{
    // Every output is reported even when it is already 0, so the panel always shows zero
    // afterwards.
    for (size_t i = 0; i < CurrentOutputs_.size(); ++i) {
        CurrentOutputs_[i].LastReported = CurrentOutputs_[i].Received = 0;
        events.Change(ctCOUT, static_cast<int>(i), 0);
    }
    for (size_t i = 0; i < PwmOutputs_.size(); ++i) {
        PwmOutputs_[i].LastReported = PwmOutputs_[i].Received = 0;
        events.Change(ctPWM, static_cast<int>(i), 0);
    }
    if (digitalOutputs_ > 0) {
        // Only the state byte is cleared; the flag and integrating bytes of the block stay as they
        // were.
        DigitalOutputs_[0] = 0;
        for (int i = 0; i < digitalOutputs_; ++i)
            events.Change(ctDOUT, i, 0);
    }
}

void TVEXAExpansion::SetInput(TChannelType kind, int index, int32_t value, uint32_t)
{
    std::lock_guard<std::mutex> lock(mutex_);
    switch (kind) {
    case ctVIN:
        if (index >= 0 && index < VoltageInputCount()) {
            // Counts beyond the 10-bit field would spill into the next input.
            const int64_t counts = RoundHalfEven(static_cast<double>(value) * MaxVoltageCounts / FullScaleMillivolts);
            VoltageInputs_[static_cast<size_t>(index)].SetValue =
                static_cast<uint32_t>(std::clamp<int64_t>(counts, 0, MaxVoltageCounts));
        }
        break;
    case ctDIN:
        if (index >= 0 && index < DigitalInputCount())
            DigitalInputs_[static_cast<size_t>(index)] = static_cast<uint32_t>(value);
        break;
    case ctFIN:
        if (index >= 0 && index < FrequencyInputCount())
            FrequencyInputs_[static_cast<size_t>(index)].SetValue =
                static_cast<uint32_t>(std::clamp<int32_t>(value, 0, 0xFFFF));
        break;
    default:
        break;
    }
}

void TVEXAExpansion::SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Overload and open-load flags go to the output named by kind and index. Digital outputs keep
    // them at DoutOverloadByte or DoutOpenLoadByte plus the index. Other kinds set a module flag.
    // Kinds this switch does not list change nothing here.
    switch (errorKind) {
    case ekOverload:
    case ekOpenLoad: {
        const bool overload = errorKind == ekOverload;
        if (kind == ctCOUT && index >= 0 && index < CurrentOutputCount()) {
            TCurrentOutput& output = CurrentOutputs_[static_cast<size_t>(index)];
            (overload ? output.Overload : output.OpenLoad) = on;
        } else if (kind == ctDOUT && index >= 0 && index < DigitalOutputCount) {
            DigitalOutputs_[static_cast<size_t>((overload ? DoutOverloadByte : DoutOpenLoadByte) + index)] = on;
        } else if (kind == ctPWM && index >= 0 && index < PwmOutputCount()) {
            TPwmOutput& output = PwmOutputs_[static_cast<size_t>(index)];
            (overload ? output.Overload : output.OpenLoad) = on;
        }
        break;
    }
    case ekReference:
        ReferenceError_ = on;
        break;
    case ekSupply:
        SupplyError_ = on;
        break;
    case ekTemperature:
        TemperatureError_ = on;
        break;
    case ekAddress:
        AddressError_ = on;
        break;
    case ekSoftware:
        SoftwareError_ = on;
        break;
    default:
        break;
    }
}

void TVEXAExpansion::SetEnabled(bool value)
{
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Disabling zeroes and reports every output and stops the watchdog. Enabling starts the
        // watchdog with a fresh expiry, so a master that sends no output frame causes a timeout
        // 500 ms later. Events from this call are emitted on the caller's thread.
        Enabled_ = value;
        if (!value)
            ResetOutputsLocked(events);
        if (HasWatchdog()) {
            watchdogRunning_ = value;
            if (value)
                watchdogExpiry_ = WatchdogClock::now() + WatchdogInterval;
        }
    }
    Emit(events);
}

bool TVEXAExpansion::Enabled() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return Enabled_;
}

void TVEXAExpansion::SetIntegrating(TChannelType kind, int index, bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (kind == ctCOUT && index >= 0 && index < CurrentOutputCount())
        CurrentOutputs_[static_cast<size_t>(index)].Integrating = on ? 1 : 0;
    else if (kind == ctDOUT && index >= 0 && index < DigitalOutputCount)
        DigitalOutputs_[static_cast<size_t>(DoutIntegratingByte + index)] = on ? 1 : 0;
}

void TVEXAExpansion::TakeVoltageInputsLocked(int first, int count)
{
    // The loop stops at the last input, so a count beyond the table does nothing more.
    for (int i = first; i < first + count && i < VoltageInputCount(); ++i)
        VoltageInputs_[static_cast<size_t>(i)].Value = VoltageInputs_[static_cast<size_t>(i)].SetValue;
}

void TVEXAExpansion::TakeFrequencyInputsLocked(int first, int count)
{
    for (int i = first; i < first + count && i < FrequencyInputCount(); ++i)
        FrequencyInputs_[static_cast<size_t>(i)].Value = FrequencyInputs_[static_cast<size_t>(i)].SetValue;
}

void TVEXAExpansion::FilterLocked(std::vector<TInputChannel>& inputs)
{
    for (TInputChannel& input : inputs) {
        const unsigned k = input.FilterCoefficient;
        if (k == 0)
            continue;
        // This is a first-order smoothing of the value. With k = 128 and Filtered at 0, a steady
        // 1000 gives 500, then 750, then 875. Filtered keeps its state from send to send, and
        // SetValue keeps the panel's value. The sent Value is the rounded result, masked to 16
        // bits.
        input.Filtered = (k * input.Filtered + static_cast<long double>(input.Value) * (256 - k)) / 256;
        input.Value = static_cast<uint32_t>(RoundHalfEven(static_cast<double>(input.Filtered))) & 0xFFFFu;
    }
}

void TVEXAExpansion::FilterVoltageInputsLocked() { FilterLocked(VoltageInputs_); }

void TVEXAExpansion::FilterFrequencyInputsLocked() { FilterLocked(FrequencyInputs_); }

void TVEXAExpansion::PutFrequencyWordsLocked(uint8_t* data, int count) const
{
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const uint32_t value = FrequencyInputs_[i].Value;
        // The word goes out low byte first: 0x1234 becomes 0x34, 0x12.
        data[2 * i] = static_cast<uint8_t>(value);
        data[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
}

int TVEXAExpansion::ScaledCurrent(int16_t received)
{
    // For example, 4095 gives 1500 mA and 2048 gives 750.18, rounded to 750; a negative value
    // keeps its sign.
    return static_cast<int>(RoundHalfEven(static_cast<double>(received) * 1500.0 / 4095.0));
}

TInputChannel TVEXAExpansion::VoltageInput(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An index out of range gives a default-constructed channel.
    return index >= 0 && index < VoltageInputCount() ? VoltageInputs_[static_cast<size_t>(index)] : TInputChannel{};
}

TInputChannel TVEXAExpansion::FrequencyInput(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < FrequencyInputCount() ? FrequencyInputs_[static_cast<size_t>(index)] : TInputChannel{};
}

TCurrentOutput TVEXAExpansion::CurrentOutput(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < CurrentOutputCount() ? CurrentOutputs_[static_cast<size_t>(index)] : TCurrentOutput{};
}

TDigitalOutputBlock TVEXAExpansion::DigitalOutputs() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return DigitalOutputs_;
}

} // namespace vexa::sim
