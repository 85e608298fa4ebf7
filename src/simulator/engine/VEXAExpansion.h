#pragma once
// TVEXAExpansion: one simulated expansion module on the CAN bus. It keeps the
// module's input values (set by its panel), answers the master's network
// commands with identity, input and status frames, turns the master's output
// frames into output-change events, and watches the master's output frames
// with a 500 ms watchdog. The model classes (one per module type) define the
// frames.
//
// Two threads, one rule: the window's thread sets inputs, error flags, the
// enabled state and the integrating marks; the receive thread runs the send,
// receive and configuration operations and the watchdog. A lock per module
// keeps every frame whole (it never carries half of one write). The events are
// raised on the receive thread (on the window's thread for a disable) and
// reach the window through queued connections; no lock is held while they are
// emitted.

#include "model/ChannelKinds.h"
#include "model/Identities.h"
#include "model/ModuleTypes.h"
#include "platform/can/CanInterface.h"
#include "simulator/engine/ExpansionChannels.h"

#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vexa::sim {

using WatchdogClock = std::chrono::steady_clock;
inline constexpr std::chrono::milliseconds WatchdogInterval{500};
// Input frames of one kind are at least this far apart (100 ns units: 20 ms).
inline constexpr uint64_t InputFrameSpacing = 200000;
// How long a paced send waits for its frames to go out.
inline constexpr int InputWriteWaitMs = 50;

// The diagnostic values every module reports in its status frame.
inline constexpr int32_t DefaultReferenceVoltage = 5000; // mV
inline constexpr int32_t DefaultSupplyVoltage = 25;      // V
inline constexpr int32_t DefaultTemperature = 47;        // degrees C

// Error kinds of SetErrorFlag.
enum TErrorKind : uint8_t {
    ekOverload = 1,
    ekOpenLoad = 2,
    ekReference = 3,   // "VREF error"
    ekSupply = 4,      // "+BAT error"
    ekTemperature = 5, // "Temperature error"
    ekAddress = 7,     // "Address error"
    ekSoftware = 8,    // "Software error"
    // Kinds of single models.
    ekRadio = 9,             // GJH
    ekEmergencyStop = 10,    // GJH
    ekBatteryLow = 11,       // GJH
    ekSecondAddress = 12,    // GJH
    ekReferenceB = 13,       // GJA2, WYK8: "VREF-B error"
    ekEgas = 14,             // GJF2: "&EGAS error"
    ekEgasReference = 15,    // GJF2: "EGAS &VREF error"
};

class TVEXAExpansion : public QObject {
    Q_OBJECT

public:
    ~TVEXAExpansion() override;

    uint8_t Address() const { return Address_; }
    uint8_t ModuleType() const { return ModuleType_; }
    TModuleId ModId() const { return MakeModuleId(ModuleType_, Address_); }
    uint16_t SerialBase() const { return SerialBase_; }
    // Whether the module has a watchdog (addresses 0-3 of the types GJA to HZ2).
    bool HasWatchdog() const;

    // Network commands and frames of the master (receive thread).
    virtual void SendInputs();
    virtual void SendInputFrame1() {}
    virtual void SendInputFrame2() {}
    virtual void SendStatus() {}
    virtual void ReceiveOutputs1(const CanRxFrame& frame);
    virtual void ReceiveOutputs2(const CanRxFrame& frame);
    virtual void ReceiveConfiguration(const CanRxFrame& frame);
    // The J1939 gateway's frames; only the model with a gateway handles them.
    virtual void ReceiveJ1939Frame(const CanRxFrame&) {}
    virtual void ReceiveGasValue(const CanRxFrame&) {}
    void SendIdentity(uint8_t object);

    // The window's side.
    void ResetOutputs();
    // Value: mV for VIN, 0 = off for DIN, the frequency value for FIN.
    virtual void SetInput(TChannelType kind, int index, int32_t value, uint32_t j1939Field = 0);
    virtual void SetErrorFlag(TChannelType kind, int index, uint8_t on, uint8_t errorKind);
    void SetEnabled(bool value);
    bool Enabled() const;
    // Marks a current output (COUT, by pair) or digital output (DOUT) whose
    // value the panel integrates: OnIntegrate reports it with every frame.
    void SetIntegrating(TChannelType kind, int index, bool on);

    // The watchdog (receive thread): reports an expiry that is due at `now`
    // and returns the next expiry, if the watchdog runs.
    std::optional<WatchdogClock::time_point> CheckWatchdog(WatchdogClock::time_point now);

    // What the module holds, for tests and the panels.
    TInputChannel VoltageInput(int index) const;
    TInputChannel FrequencyInput(int index) const;
    TCurrentOutput CurrentOutput(int index) const;
    TDigitalOutputBlock DigitalOutputs() const;
    int VoltageInputCount() const { return static_cast<int>(VoltageInputs_.size()); }
    int DigitalInputCount() const { return static_cast<int>(DigitalInputs_.size()); }
    int FrequencyInputCount() const { return static_cast<int>(FrequencyInputs_.size()); }
    int CurrentOutputCount() const { return static_cast<int>(CurrentOutputs_.size()); }
    int PwmOutputCount() const { return static_cast<int>(PwmOutputs_.size()); }
    int DigitalOutputCountOfType() const { return digitalOutputs_; }

signals:
    void OnOutputChange(vexa::TChannelType ChType, quint8 ChNo, int Value);
    void OnIntegrate(vexa::TChannelType ChType, quint8 ChNo, int Value);
    void OnTimeout(vexa::TModuleId ModId, bool Timeout);

protected:
    TVEXAExpansion(TCanInterface& can, uint8_t moduleType, uint8_t address);

    // Events gathered under the lock and emitted after it is released.
    class TEvents {
    public:
        void Change(TChannelType kind, int index, int value) { items_.push_back({0, kind, index, value}); }
        void Integrate(TChannelType kind, int index, int value) { items_.push_back({1, kind, index, value}); }
        void Timeout(bool timeout) { items_.push_back({2, ctNone, 0, timeout ? 1 : 0}); }

    private:
        friend class TVEXAExpansion;
        struct Item {
            int what;
            TChannelType kind;
            int index;
            int value;
        };
        std::vector<Item> items_;
    };
    void Emit(const TEvents& events);

    // Frames built under the lock and written after it is released.
    struct TFrames {
        CanTxFrame Frames[4];
        int Count = 0;
        CanTxFrame& Add(uint32_t id, uint8_t length);
    };
    void Write(const CanTxFrame& frame);
    void Write(const TFrames& frames);

    // Whether the module takes part in the bus (under the lock).
    virtual bool TakesPartLocked() const { return Enabled_; }
    bool HasOutputChangeHandler() const;
    bool HasIntegrateHandler() const;

    // The input pacing: when the dispatched frame came after `nextTime` and the
    // module takes part, `build` fills the frames under the lock (copying the
    // set values it sends and filtering), they are written, and `nextTime`
    // moves 20 ms past the interface's time.
    template <typename Build>
    void SendPaced(uint64_t& nextTime, Build build)
    {
        SendPacedWith(nextTime, [] { return true; }, [&build](TFrames& frames, TEvents&) { build(frames); });
    }
    // The same for a frame that also needs `enabled` (under the lock; the
    // models' own enabling bits), with events raised before the frames go.
    template <typename Enabled, typename Build>
    void SendPacedWith(uint64_t& nextTime, Enabled enabled, Build build)
    {
        TFrames frames;
        TEvents events;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!TakesPartLocked() || !enabled() || !(DispatchTime() > nextTime))
                return;
            build(frames, events);
        }
        Emit(events);
        WritePaced(frames, nextTime);
    }
    // The frequency frame of the newer layout (GJA2, GJF2): the first `count`
    // frequency inputs taken, filtered and sent as words (low byte first) on
    // InputFrameId2_, paced on NextInputTime2_, while `enabled`.
    template <typename Enabled>
    void SendFrequencyWords(int count, uint8_t length, Enabled enabled)
    {
        SendPacedWith(NextInputTime2_, enabled, [this, count, length](TFrames& frames, TEvents&) {
            TakeFrequencyInputsLocked(0, count);
            FilterFrequencyInputsLocked();
            PutFrequencyWordsLocked(frames.Add(static_cast<uint32_t>(InputFrameId2_), length).Data, count);
        });
    }
    // The status frame: built on the first request (nothing is sent then),
    // sent as built from the second request on.
    template <typename Build>
    void SendStatusFrame(uint8_t length, Build build)
    {
        CanTxFrame frame;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!Enabled_)
                return;
            if (StatusFrame_.ArbitrationId == 0) {
                StatusFrame_.ArbitrationId = static_cast<uint32_t>(StatusFrameId_);
                StatusFrame_.IsRemote = 0;
                StatusFrame_.DataLength = length;
                build(StatusFrame_.Data);
                return;
            }
            frame = StatusFrame_;
        }
        Write(frame);
    }

    // Under the lock: the watchdog's step for an output frame (the link is
    // back when it was not running; it expires 500 ms from now).
    void NoteOutputFrameLocked(TEvents& events);
    // Under the lock: every output at 0, reported.
    virtual void ResetOutputsLocked(TEvents& events);
    // Under the lock: copy the set values of inputs [first, first+count) and
    // filter all inputs of the kind.
    void TakeVoltageInputsLocked(int first, int count);
    void TakeFrequencyInputsLocked(int first, int count);
    void FilterVoltageInputsLocked();
    void FilterFrequencyInputsLocked();
    // Under the lock: the first `count` frequency inputs as words, low byte first.
    void PutFrequencyWordsLocked(uint8_t* data, int count) const;
    // The value of a current output for the panel: mA from the 13-bit value.
    static int ScaledCurrent(int16_t received);

    // The newer frame layout (GJA2, WYK8, GJF2), under the lock.
    // A current value for the panel: x 2500 / 4095, to nearest.
    static int ScaledLayoutCurrent(int16_t received);
    // A PWM duty for the panel: x 100 / 65535, to nearest; negative for the
    // odd outputs (1, 3, 5).
    static int ScaledDuty(uint16_t received, int index);
    // Received of current outputs 0 .. count-1: 13-bit values from bit
    // position `start` of the 8 data bytes, one after another.
    void TakeCurrentsLocked(const uint8_t* data, size_t start, int count);
    // Digital outputs 0 .. count-1 to `states`: each changed one reported with
    // its bit value, the state byte updated.
    void ReportDigitalStatesLocked(TEvents& events, uint8_t states, int count);
    // Every current output whose value changed, reported (scaled).
    void ReportCurrentChangesLocked(TEvents& events);
    // PWM outputs first .. first+count-1 whose duty changed, reported.
    void ReportPwmChangesLocked(TEvents& events, int first, int count);
    // The integrating current outputs and digital outputs 0 .. count-1.
    void ReportIntegratingLocked(TEvents& events, int digitalCount);

    // The first output frame of the newer layout, when enabled: the watchdog's
    // step, the digital states in the low `digitalCount` bits of byte 0 and
    // `currentCount` 13-bit currents from bit `currentsStart` on, each change
    // reported while the panel listens; then the integrating outputs (only
    // while it listens too, with `integrateWithReports`). `more` takes the
    // model's own fields of the frame under the same lock, after the currents.
    struct TLayoutOutputs {
        int digitalCount = 0;
        size_t currentsStart = 0;
        int currentCount = 0;
        bool integrateWithReports = false;
    };
    using TMoreOutputs = std::function<void(const std::array<uint8_t, 8>& data, TEvents& events, bool reporting)>;
    void ReceiveLayoutOutputs(const CanRxFrame& frame, const TLayoutOutputs& layout, const TMoreOutputs& more = {});
    // A PWM frame of the newer layout, when enabled: PWM outputs first ..
    // first+count-1 from 16-bit words (low byte first) from byte `firstByte`
    // on, each change reported; `keepsLinkAlive`: the watchdog's step.
    void ReceiveLayoutPwm(const CanRxFrame& frame, int first, int count, size_t firstByte, bool keepsLinkAlive);
    // The module's DOUT `index` or PWM `pwm` has the flag of `flagByte`
    // (DoutOverloadByte or DoutOpenLoadByte).
    bool DigitalOrPwmFlagLocked(int flagByte, int index, int pwm) const;

    // The reception time of the frame being dispatched (the interface's time
    // outside a dispatch) and the interface itself.
    uint64_t DispatchTime() const;
    TCanInterface& Bus() const { return can_; }

    mutable std::mutex mutex_;

    // Set by the model constructors.
    uint32_t IdentityBaseId_ = 0;
    uint16_t IdentityObject0_ = 0;
    uint16_t IdentityObject128_ = 0;
    uint8_t IdentityObject129_[2] = {0, 0};
    uint8_t IdentityObject134_[2] = {0, 0};
    int32_t InputFrameId1_ = 0;
    int32_t InputFrameId2_ = 0;
    int32_t StatusFrameId_ = 0;

    // Receive thread only.
    uint64_t NextInputTime1_ = 0;
    uint64_t NextInputTime2_ = 0;
    CanTxFrame StatusFrame_;
    uint8_t SendCounter_ = 0; // models that send it count it up once per input send

    // Under the lock.
    bool Enabled_ = false;
    int32_t ReferenceVoltage_ = DefaultReferenceVoltage;
    uint8_t ReferenceError_ = 0;
    int32_t SupplyVoltage_ = DefaultSupplyVoltage;
    uint8_t SupplyError_ = 0;
    int32_t Temperature_ = DefaultTemperature;
    uint8_t TemperatureError_ = 0;
    int32_t AuxVoltage_ = 0;
    uint8_t AddressError_ = 0;
    uint32_t SpareValue_ = 0;
    uint8_t SoftwareError_ = 0;
    std::vector<TInputChannel> VoltageInputs_;
    std::vector<uint32_t> DigitalInputs_;
    std::vector<TInputChannel> FrequencyInputs_;
    std::vector<TCurrentOutput> CurrentOutputs_;
    std::vector<TPwmOutput> PwmOutputs_;
    TDigitalOutputBlock DigitalOutputs_{};

private:
    void WritePaced(const TFrames& frames, uint64_t& nextTime);
    static void FilterLocked(std::vector<TInputChannel>& inputs);

    TCanInterface& can_;
    const uint8_t Address_;
    const uint8_t ModuleType_;
    const uint16_t SerialBase_;
    const int digitalOutputs_;
    bool watchdogRunning_ = false;
    WatchdogClock::time_point watchdogExpiry_{};
};

} // namespace vexa::sim
