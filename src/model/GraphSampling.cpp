// Logging of the graph: one sample per slot per sample interval, the
// pre-trigger ring while the log waits for its start condition, the stop
// condition and the stop timer.

#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/GraphInfo.h"
#include "model/MessageBoxTypes.h"
#include "model/Numbers.h"
#include "model/TriggerStopTimer.h"
#include "model/UserInteraction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace vexa {

namespace {

constexpr double MsPerDay = 86400000.0;

// Seconds as whole ms, half to even; a value no file or dialog could hold
// (not a number, beyond 32 bits) is pinned to the nearest bound.
int64_t SecondsToMs(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (std::isnan(ms))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return RoundHalfEven(std::clamp(ms, lo, hi));
}

// A stop time in whole ms without the 32-bit bound of the log's times; not a
// number or below 1 ms is no stop time.
int64_t StopTimeMs(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (!(ms >= 1.0))
        return 0;
    constexpr double hi = 9.0e15; // far beyond any stop time the page allows
    return RoundHalfEven(std::min(ms, hi));
}

void ShowOutOfMemory()
{
    CurrentUserInteraction().ShowMessageBox("Out of memory. Operation cancelled.", mkError, mbOK, 0, 2);
}

} // namespace

bool TGraphInfo::HasTriggerSlot() const { return TriggerSlot >= 0 && TriggerSlot < LoggedSlots(); }

float TGraphInfo::CurrentValue(int slot) const
{
    const TChannel* channel = Channels[static_cast<size_t>(slot)];
    return channel ? static_cast<float>(channel->GetMeasuredValue()) : 0.0f;
}

// Digital channels, counters and diagnostic codes hold their value between
// samples; every other kind is interpolated over skipped samples.
bool TGraphInfo::HoldsValue(int slot) const
{
    const TChannel* channel = Channels[static_cast<size_t>(slot)];
    return channel && (channel->IsDigital() || channel->Kind == ctECNT || channel->Kind == ctJDGN);
}

void TGraphInfo::ArmStopTimer(float seconds)
{
    const int64_t ms = seconds > 0 ? StopTimeMs(seconds) : 1000;
    StopTimer->Arm(std::max<int64_t>(ms, 1));
}

// The state of a log that has started: the stop timer runs when "stop after"
// is on, else the stop condition is watched when there is one.
void TGraphInfo::StartLoggingState()
{
    if (StopTimeOn && StopTimer) {
        ArmStopTimer(StopTime);
        TriggerState = trsStopTimerRuns;
    } else {
        TriggerState = StopSlope != tslNone ? trsWatchStop : trsLogging;
    }
}

// A new log starts empty, so nothing of an earlier measurement stays behind
// its last sample (the file writer takes the sample count from the list).
void TGraphInfo::ResetSampleLists()
{
    for (int j = 0; j < GraphSlotCount; ++j) {
        Samples[static_cast<size_t>(j)].SetCount(0);
        PreTrigger[static_cast<size_t>(j)].SetCount(0);
    }
}

// Fills the samples skipped between lastIndex and r. In a ring of ringSize
// entries (0 for a plain list) only the last ringSize - 1 of them can still be
// held, and filling must not overwrite the entry of r itself.
void TGraphInfo::FillSkipped(TSingleList& list, int32_t lastIndex, int32_t r, int32_t ringSize, float prev,
                             float value, bool hold)
{
    int32_t first = lastIndex + 1;
    if (ringSize > 0)
        first = std::max(first, r - ringSize + 1);
    const double step = (static_cast<double>(value) - prev) / (r - lastIndex);
    for (int32_t k = first; k < r; ++k) {
        const float v = hold ? value : static_cast<float>(prev + (k - lastIndex) * step);
        list.Put(ringSize > 0 ? k % ringSize : k, v);
    }
}

bool TGraphInfo::StartConditionMet(float before, float now) const
{
    if (StartSlope == tslRising)
        return before <= StartLevel && now > StartLevel;
    if (StartSlope == tslFalling)
        return before >= StartLevel && now < StartLevel;
    return false;
}

bool TGraphInfo::StopConditionMet(float before, float now) const
{
    if (StopSlope == tslRising)
        return before <= StopLevel && now > StopLevel;
    if (StopSlope == tslFalling)
        return before >= StopLevel && now < StopLevel;
    return false;
}

// The start condition was met at sample r: logging starts, with the
// pre-trigger history in front when the pre-trigger time has passed.
void TGraphInfo::StartAtTrigger(uint32_t timeMs, int32_t& lastIndex, int32_t& r, int32_t ringSize)
{
    const int64_t preTriggerMs = SecondsToMs(StartOffset);
    const int slots = LoggedSlots();
    const uint32_t elapsed = timeMs - StartTimeMs;
    if (static_cast<int64_t>(elapsed) > preTriggerMs) {
        if (preTriggerMs > 0 && r > 0) {
            // The ring has wrapped: its oldest entry follows the newest.
            for (int j = 0; j < slots; ++j) {
                TSingleList& ring = PreTrigger[static_cast<size_t>(j)];
                TSingleList& samples = Samples[static_cast<size_t>(j)];
                samples.SetCount(ringSize);
                for (int32_t i = 0; i < ringSize; ++i)
                    samples.Put(i, ring.Get((r + 1 + i) % ringSize));
            }
            // The trigger sample is now index ringSize - 1 and stands at its
            // own time, so the next sample follows it at index ringSize.
            StartTimeMs = timeMs - static_cast<uint32_t>(static_cast<int64_t>(ringSize - 1) * SampleInterval);
            r = ringSize - 1;
            lastIndex = ringSize - 1;
            const TDateTime start = Now() - preTriggerMs / MsPerDay;
            if (StartTime < start)
                StartTime = start;
        } else {
            StartTimeMs = timeMs;
            for (int j = 0; j < slots; ++j) {
                TSingleList& samples = Samples[static_cast<size_t>(j)];
                samples.SetCount(1);
                samples.Put(0, CurrentValue(j));
            }
            r = 0;
            lastIndex = 0;
            StartTime = Now();
        }
    } else {
        // Met before the pre-trigger time has passed: the log keeps its start.
        // The ring has not wrapped past sample 1, so samples 1 .. r are still
        // in it at their own indexes (sample 0 is already in the log).
        for (int j = 0; j < slots; ++j) {
            TSingleList& ring = PreTrigger[static_cast<size_t>(j)];
            TSingleList& samples = Samples[static_cast<size_t>(j)];
            for (int32_t k = std::max(1, r - ringSize + 1); k <= r; ++k)
                samples.Put(k, ring.Get(k % ringSize));
        }
    }
}

bool TGraphInfo::AddSample(uint32_t timeMs, int32_t& lastIndex)
{
    const int slots = LoggedSlots();
    if (slots == 0)
        return false;

    if (FirstSample) {
        FirstSample = false;
        StartTimeMs = timeMs;
        TriggerState = trsLogging;
        StartTime = Now();
        ResetSampleLists();
        if (HasTriggerSlot()) {
            if (StartSlope != tslNone) {
                TriggerState = trsWaitForStart;
                if (OnWaitForTrigger)
                    OnWaitForTrigger(*this);
                for (int j = 0; j < slots; ++j)
                    PreTrigger[static_cast<size_t>(j)].Put(0, CurrentValue(j));
            } else {
                StartLoggingState();
            }
        }
        for (int j = 0; j < slots; ++j)
            Samples[static_cast<size_t>(j)].Put(0, CurrentValue(j));
        lastIndex = 0;
        WindowIndex = 0;
        return false;
    }

    if (SampleInterval == 0)
        return false;
    const int64_t r64 = static_cast<uint32_t>(timeMs - StartTimeMs) / SampleInterval;
    if (lastIndex >= r64)
        return false;

    bool result = false;
    const auto outOfMemory = [this]() {
        if (OnStop)
            OnStop(*this);
        ShowOutOfMemory();
    };
    // A log longer than a list can hold has run out of room like memory does.
    if (r64 >= TSingleList::MaxListSize) {
        outOfMemory();
        return result;
    }
    int32_t r = static_cast<int32_t>(r64);

    try {
        if (TriggerState == trsWaitForStart) {
            const int64_t ring64 = std::max<int64_t>(SecondsToMs(StartOffset) / SampleInterval, 2);
            if (ring64 >= TSingleList::MaxListSize)
                throw std::bad_alloc();
            const int32_t ringSize = static_cast<int32_t>(ring64);
            std::array<float, GraphSlotCount> previous{};
            for (int j = 0; j < slots; ++j) {
                TSingleList& ring = PreTrigger[static_cast<size_t>(j)];
                previous[static_cast<size_t>(j)] = ring.Get(lastIndex % ringSize);
                const float value = CurrentValue(j);
                ring.Put(r % ringSize, value);
                FillSkipped(ring, lastIndex, r, ringSize, previous[static_cast<size_t>(j)], value, HoldsValue(j));
            }
            // The first samples settle; the trigger channel is compared
            // between the last logged sample and this one.
            if (r >= 6 && HasTriggerSlot()) {
                const float now = PreTrigger[static_cast<size_t>(TriggerSlot)].Get(r % ringSize);
                if (StartConditionMet(previous[static_cast<size_t>(TriggerSlot)], now)) {
                    if (OnTrigger)
                        OnTrigger(*this);
                    StartAtTrigger(timeMs, lastIndex, r, ringSize);
                    StartLoggingState();
                    result = true;
                }
            }
        } else {
            std::array<float, GraphSlotCount> previous{};
            for (int j = 0; j < slots; ++j) {
                TSingleList& samples = Samples[static_cast<size_t>(j)];
                const float prev = samples.Get(lastIndex);
                previous[static_cast<size_t>(j)] = prev;
                const float value = CurrentValue(j);
                samples.Put(r, value);
                FillSkipped(samples, lastIndex, r, 0, prev, value, HoldsValue(j));
                if (OnSample)
                    OnSample(*this, static_cast<int32_t>(static_cast<int64_t>(lastIndex) * SampleInterval),
                             static_cast<int32_t>(static_cast<int64_t>(r) * SampleInterval), j, value, prev);
            }
            if (TriggerState == trsWatchStop && HasTriggerSlot()) {
                const float now = Samples[static_cast<size_t>(TriggerSlot)].Get(r);
                if (StopConditionMet(previous[static_cast<size_t>(TriggerSlot)], now)) {
                    if (StopTime > 0 && StopTimer) {
                        ArmStopTimer(StopTime);
                        TriggerState = trsStopTimerRuns;
                    } else {
                        if (OnStop)
                            OnStop(*this);
                        CurrentUserInteraction().ShowMessageBox("Stop condition for trig satisfied. Measure stopped.",
                                                                mkInformation, mbOK, 0, 2);
                        return result;
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        outOfMemory();
        return result;
    }

    lastIndex = r;
    if (TriggerState != trsWaitForStart) {
        const int64_t page = static_cast<int64_t>(r) * SampleInterval / GraphPageMs;
        if (page > WindowIndex) {
            const int64_t shift = (page - WindowIndex) * GraphPageMs;
            WindowIndex = static_cast<int32_t>(page);
            ViewStart = static_cast<int32_t>(ViewStart + shift);
            ViewEnd = static_cast<int32_t>(ViewEnd + shift);
            RightCursor = ViewEnd;
            result = true;
        }
    }
    return result;
}

} // namespace vexa
