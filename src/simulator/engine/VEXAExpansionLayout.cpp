// The output handling that the GJA2, WYK8 and GJF2 share: 13-bit currents
// four or two to a frame, PWM duties as 16-bit words, per-output reports.
#include "simulator/engine/BitStream.h"
#include "simulator/engine/FrameBytes.h"
#include "simulator/engine/VEXAExpansion.h"

#include "model/Numbers.h"

namespace vexa::sim {

// Scales the raw signed current linearly so that 4095 becomes 2500, rounding halves to even: 2048
// gives 1250.305, which becomes 1250, and -4095 gives -2500.
int TVEXAExpansion::ScaledLayoutCurrent(int16_t received)
{
    return static_cast<int>(RoundHalfEven(static_cast<double>(received) * 2500.0 / 4095.0));
}

// Scales a 16-bit duty word to a percentage, so 65535 gives 100 and 32768 gives 50.0008, which
// becomes 50. Odd-indexed outputs report the negated duty, so output 3 receiving 65535 reports
// -100.
int TVEXAExpansion::ScaledDuty(uint16_t received, int index)
{
    const int duty = static_cast<int>(RoundHalfEven(static_cast<double>(received) * 100.0 / 65535.0));
    return index % 2 ? -duty : duty;
}

// Each value is 13 bits after the previous one, starting at bit offset start of the 8-byte frame.
// The loop stops at CurrentOutputCount(), so a layout that names more currents than the module has
// is cut short. Only Received is set here, and the reporters compare it with LastReported later.
void TVEXAExpansion::TakeCurrentsLocked(const uint8_t* data, size_t start, int count)
{
    for (int i = 0; i < count && i < CurrentOutputCount(); ++i)
        CurrentOutputs_[static_cast<size_t>(i)].Received =
            ReadThirteenBitSigned(data, 8, start + 13 * static_cast<size_t>(i));
}

// Compares the low count bits with the states kept in DigitalOutputs_[0], raises one event per
// differing bit, then stores those bits and leaves the bits above count untouched. Example: count
// 6, stored 0b000101, states 0b000110 give changed 0b000011, so output 0 reports 0 and output 1
// reports 2. The masked bit itself is the value passed, not 1.
void TVEXAExpansion::ReportDigitalStatesLocked(TEvents& events, uint8_t states, int count)
{
    const uint8_t mask = static_cast<uint8_t>((1u << count) - 1);
    const uint8_t changed = static_cast<uint8_t>((DigitalOutputs_[0] ^ states) & mask);
    for (int i = 0; i < count; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if (changed & bit)
            events.Change(ctDOUT, i, states & bit);
    }
    DigitalOutputs_[0] = static_cast<uint8_t>((DigitalOutputs_[0] & ~mask) | (states & mask));
}

// Reports only values that differ from the last one reported, then records them, so the same raw
// value is never reported twice in a row.
void TVEXAExpansion::ReportCurrentChangesLocked(TEvents& events)
{
    for (size_t i = 0; i < CurrentOutputs_.size(); ++i) {
        TCurrentOutput& output = CurrentOutputs_[i];
        if (output.Received != output.LastReported) {
            events.Change(ctCOUT, static_cast<int>(i), ScaledLayoutCurrent(output.Received));
            output.LastReported = output.Received;
        }
    }
}

// Covers outputs first to first+count-1, capped at PwmOutputCount(), with the same rule of
// reporting only values that differ.
void TVEXAExpansion::ReportPwmChangesLocked(TEvents& events, int first, int count)
{
    for (int i = first; i < first + count && i < PwmOutputCount(); ++i) {
        TPwmOutput& output = PwmOutputs_[static_cast<size_t>(i)];
        if (output.Received != output.LastReported) {
            events.Change(ctPWM, i, ScaledDuty(output.Received, i));
            output.LastReported = output.Received;
        }
    }
}

// Unlike the change reports, this raises an integrate event whether or not a value changed. It
// covers each current output marked integrating and each of the first digitalCount digital outputs
// whose integrating byte is set. For a digital output the value passed is its masked state bit.
void TVEXAExpansion::ReportIntegratingLocked(TEvents& events, int digitalCount)
{
    for (size_t i = 0; i < CurrentOutputs_.size(); ++i)
        if (CurrentOutputs_[i].Integrating)
            events.Integrate(ctCOUT, static_cast<int>(i), ScaledLayoutCurrent(CurrentOutputs_[i].Received));
    for (int i = 0; i < digitalCount && i < DigitalOutputCount; ++i)
        if (DigitalOutputs_[static_cast<size_t>(DoutIntegratingByte + i)])
            events.Integrate(ctDOUT, i, DigitalOutputs_[0] & (1u << i));
}

// True when the digital output's byte at flagByte+index is set, or when the PWM output's Overload
// flag (if flagByte is DoutOverloadByte) or OpenLoad flag (otherwise) is set. An index or pwm that
// is out of range, such as -1, is skipped, so a caller can ask about only one of the two.
bool TVEXAExpansion::DigitalOrPwmFlagLocked(int flagByte, int index, int pwm) const
{
    bool set = index >= 0 && index < DigitalOutputCount && DigitalOutputs_[static_cast<size_t>(flagByte + index)] != 0;
    if (pwm >= 0 && pwm < PwmOutputCount()) {
        const TPwmOutput& output = PwmOutputs_[static_cast<size_t>(pwm)];
        set = set || (flagByte == DoutOverloadByte ? output.Overload : output.OpenLoad) != 0;
    }
    return set;
}

void TVEXAExpansion::ReceiveLayoutOutputs(const CanRxFrame& frame, const TLayoutOutputs& layout,
                                          const TMoreOutputs& more)
{
    const std::array<uint8_t, 8> data = FrameBytes(frame);
    const bool reporting = HasOutputChangeHandler();
    // With layout.integrateWithReports set, integration runs only when a change handler is also
    // connected.
    const bool integrating = HasIntegrateHandler() && (reporting || !layout.integrateWithReports);
    const uint8_t states = static_cast<uint8_t>(data[0] & ((1u << layout.digitalCount) - 1));
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A disabled module drops the frame without noting it, so the frame does not count toward
        // the watchdog either.
        if (!Enabled_)
            return;
        NoteOutputFrameLocked(events);
        TakeCurrentsLocked(data.data(), layout.currentsStart, layout.currentCount);
        if (reporting) {
            ReportDigitalStatesLocked(events, states, layout.digitalCount);
            ReportCurrentChangesLocked(events);
        }
        // more runs after this frame's currents and digital states are stored, so it sees them,
        // and it runs before integration.
        if (more)
            more(data, events, reporting);
        if (integrating)
            ReportIntegratingLocked(events, layout.digitalCount);
    }
    // The events were gathered under mutex_ and are emitted here after the lock is released, so
    // handlers run without it.
    Emit(events);
}

// Reads count little-endian 16-bit words into PWM outputs first onward. For example, firstByte 0
// and i 2 read bytes 4 and 5, low byte first. Only when keepsLinkAlive is set does the frame count
// as an output frame.
void TVEXAExpansion::ReceiveLayoutPwm(const CanRxFrame& frame, int first, int count, size_t firstByte,
                                      bool keepsLinkAlive)
{
    const bool reporting = HasOutputChangeHandler();
    TEvents events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Enabled_)
            return;
        if (keepsLinkAlive)
            NoteOutputFrameLocked(events);
        for (int i = 0; i < count && first + i < PwmOutputCount(); ++i) {
            const size_t byte = firstByte + 2 * static_cast<size_t>(i);
            PwmOutputs_[static_cast<size_t>(first + i)].Received =
                static_cast<uint16_t>(FrameByte(frame, byte) | FrameByte(frame, byte + 1) << 8);
        }
        if (reporting)
            ReportPwmChangesLocked(events, first, count);
    }
    Emit(events);
}

} // namespace vexa::sim
