#pragma once
// TGraphInfo: the graph log. While the graph page measures, up to ten channels
// are logged, one sample per channel per sample interval, with an optional start
// trigger that keeps a pre-trigger history, an optional stop condition and a
// stop timer. The log also holds the graph's look, its time window and cursors,
// reduces the visible part to one value per pixel column for drawing, and is
// stored as a graph log file (.idl); its settings part alone is the measure
// settings file (.idm).

#include "model/DateTime.h"
#include "model/SampleBlockSummary.h"
#include "model/SingleList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class TApplInfo;
class TBufReader;
class TChannel;
class TFileWriter;
class TSeqReader;
class TTriggerStopTimer;

inline constexpr int GraphSlotCount = 10;

// A graph log file holds a log: one without data is never saved.
inline constexpr const char* EmptyGraphLogText = "Cannot not save as .idl when log is empty.";

// The live log shows 20-second pages.
inline constexpr int32_t GraphPageMs = 20000;

// The sample interval of the graph log in ms: 50 until measuring sets it from
// the master's cycle time or a graph log file is read.
extern uint16_t SampleInterval;
// The number of plot points (the graph's width in pixels), set by the graph view.
extern int32_t PlotPointCount;

enum TTriggerSlope : uint8_t { tslNone = 0, tslRising = 1, tslFalling = 2 };

enum TTriggerState : uint8_t {
    trsLogging = 0,       // logging, no trigger condition watched
    trsWaitForStart = 1,  // waiting for the start condition, filling the pre-trigger ring
    trsWatchStop = 2,     // logging and watching the stop condition
    trsStopTimerRuns = 3, // logging until the stop timer expires
};

class TGraphInfo {
public:
    using TNotifyEvent = std::function<void(TGraphInfo& sender)>;
    // (sender, time of the previous sample, time of the new one (ms from the
    // log's start), slot, new value, previous value)
    using TSampleEvent =
        std::function<void(TGraphInfo& sender, int32_t timeFrom, int32_t timeTo, int32_t slot, float value, float previous)>;

    TGraphInfo();
    TGraphInfo(const TGraphInfo&) = delete;
    TGraphInfo& operator=(const TGraphInfo&) = delete;

    // The default view and cursors; a log holding data drops its samples,
    // plot points, title and comment. The next sample starts a new log.
    void Clear();
    // Logs the current values of the slots' channels at the tick time timeMs.
    // lastIndex is the index of the last logged sample (the caller keeps it).
    // True when the view moved on or logging started at the trigger.
    bool AddSample(uint32_t timeMs, int32_t& lastIndex);
    // Marks a finished measurement of that many samples (not saved yet).
    void FinishLog(int32_t sampleCount);
    // Reduces the samples of the view to PlotPointCount plot points per slot,
    // with the minimum and maximum of each point when withEnvelope is set.
    void BuildPlotPoints(bool withEnvelope);

    float GetSample(int slot, int32_t index) const { return Samples[Slot(slot)].Get(index); }
    float GetPlotValue(int slot, int32_t index) const { return PlotValues[Slot(slot)].Get(index); }
    float GetPlotMin(int slot, int32_t index) const { return PlotMin[Slot(slot)].Get(index); }
    float GetPlotMax(int slot, int32_t index) const { return PlotMax[Slot(slot)].Get(index); }
    // The number of samples in the log (those of slot 0).
    int32_t SampleCount() const { return Samples[0].Count(); }

    void SetOnTrigger(TNotifyEvent handler) { OnTrigger = std::move(handler); }
    void SetOnStop(TNotifyEvent handler) { OnStop = std::move(handler); }
    void SetOnSample(TSampleEvent handler) { OnSample = std::move(handler); }
    // The notice that a measurement has started to wait for its start trigger
    // (the main window shows its wait dialog).
    void SetOnWaitForTrigger(TNotifyEvent handler) { OnWaitForTrigger = std::move(handler); }

    // The time the log spans, from its first sample to its last, in ms (0
    // with fewer than two samples, and for a cleared log that holds none).
    // Zooming the view does not change it.
    int64_t DurationMs() const;
    // The log's "Total time": "12.34 seconds", "2.5 minutes" or "1.2 hurs"
    // (of DurationMs), with the given decimal separator.
    std::string GetDurationText(std::string_view decimalSeparator) const;

    // The settings block of the current generation (the .idm file and the
    // settings part of a graph log). Reading selects the listed channels of
    // ApplInfo for measuring.
    void ReadSettings(TBufReader& data, const std::string& fileName);
    void WriteSettings(TFileWriter& file) const;
    // The settings block of the older graph-log generation.
    void ReadSettingsFixed(TSeqReader& file);

    // The graph log file (a log read is saved). Reading replaces the application ApplInfo (checking
    // its application code when checkCode is set) and sets SampleInterval.
    void LoadFromFile(const std::string& fileName, bool checkCode = true);
    // The same over the bytes of a whole file (fileName serves the messages).
    void LoadFromBytes(std::span<const uint8_t> bytes, const std::string& fileName, bool checkCode);
    // Writes the log and marks it saved; failures are raised to the caller and
    // leave an existing file as it was. A log without data is refused
    // (EFileError EmptyGraphLogText, naming the file) before anything is
    // written, so a save that writes nothing never counts as one.
    void SaveToFile(const std::string& fileName);
    // The slots that log old log replacement from now on (a moved channel
    // keeps its slot).
    void ReplaceChannel(const TChannel* old, TChannel* replacement);
    // The slots let go of their channels (their application frees them): none
    // is logged, drawn or read until the channel list is filled again. The
    // samples, the view and the settings stay, but for the trigger, which
    // went with its channel: no trigger, and the first slot active.
    void ForgetChannels();
    // The slot that logs this channel lets go of it (the channel is about to
    // be freed); the other slots keep theirs. A trigger on it is none from
    // now on; when it was the active slot, the first slot is.
    void ForgetChannel(const TChannel* channel);
    // The slot that logs the channel, -1 for none.
    int SlotOfChannel(const TChannel* channel) const;
    // The slots follow a new measured-channel list (its first ten channels).
    // When every slot holds a channel and the list holds the same channels in
    // another order, the slots are re-ordered with everything they hold
    // (samples, plot points, colour, visibility) and the active and trigger
    // slot stay on their channels; the result gives, for each new slot, the
    // old slot it came from (empty when nothing moved). While the log holds
    // data, a list of other channels leaves the slots as they are: the log's
    // pairing of samples and channels counts. Otherwise the slots take the
    // list by position; the trigger and the active slot follow their channel
    // while it is in the list (else no trigger, and the first slot active).
    std::vector<int> FollowChannels(const std::vector<TChannel*>& measured);
    // Re-orders every piece of the slots at once: new slot i takes what old
    // slot from[i] held (from lists every slot once; missing slots keep
    // their place). The active and trigger slot move with their slot.
    void ReorderSlots(const std::vector<int>& from);
    // True when the log has slots and each of them holds a channel.
    bool SlotsFilled() const;
    // The order a saved log lists its slots in: by the channels' sort keys
    // (stable), as readers map a file's channels to slots. For each position
    // of the file, the slot written there.
    std::vector<int> SavedSlotOrder() const;

    // Events.
    TNotifyEvent OnTrigger;
    TNotifyEvent OnStop;
    TSampleEvent OnSample;
    TNotifyEvent OnWaitForTrigger;

    bool FirstSample = true;
    std::array<TSingleList, GraphSlotCount> Samples;
    std::array<TSingleList, GraphSlotCount> PreTrigger;
    std::array<TSingleList, GraphSlotCount> PlotValues;
    std::array<TSingleList, GraphSlotCount> PlotMin;
    std::array<TSingleList, GraphSlotCount> PlotMax;
    // How many 20-second pages the live log has moved.
    int32_t WindowIndex = 0;
    // The application whose channels are logged (not owned).
    TApplInfo* ApplInfo = nullptr;
    // Tick time (ms) of sample index 0.
    uint32_t StartTimeMs = 0;
    uint8_t ActiveSlot = 0;
    // Calendar time of sample 0.
    TDateTime StartTime = 0;
    std::string Title;
    std::string Comment;
    bool HasData = false;
    // False while the log holds a measurement that was never written to or
    // read from a graph log file.
    bool Saved = true;

    // Trigger settings. Levels are in the trigger channel's unit, offsets and
    // the stop time in seconds; StopOffset is kept for the trigger page only.
    uint8_t StartSlope = tslNone;
    uint8_t StopSlope = tslNone;
    float StartLevel = 0;
    float StopLevel = 0;
    float StartOffset = 0;
    float StopOffset = 0;
    bool StopTimeOn = false;
    float StopTime = 0;

    // Cursor times in ms.
    int32_t LeftCursor = 0;
    int32_t RightCursor = GraphPageMs;
    std::array<int32_t, GraphSlotCount> ChannelColors{};
    std::array<bool, GraphSlotCount> Visible{};
    uint8_t TriggerState = trsLogging;
    // The slot of the trigger channel, -1 for none.
    int8_t TriggerSlot = -1;
    // Number of logged slots (0 to 10) and the channel of each (not owned).
    int32_t ChannelCount = 0;
    std::array<TChannel*, GraphSlotCount> Channels{};

    // The graph's look.
    bool ShowGrid = false;
    int32_t BackgroundColor = 0;
    int32_t GridColor = 0;
    uint8_t LineWidth = 1;
    uint8_t ActiveLineWidth = 1;

    // The visible time window in ms.
    int32_t ViewStart = 0;
    int32_t ViewEnd = GraphPageMs;

    // The main window's trigger stop timer (not owned).
    TTriggerStopTimer* StopTimer = nullptr;

private:
    // Block summaries of the slots' samples for BuildPlotPoints, made again
    // when a slot's samples changed.
    std::array<TSampleBlockSummary, GraphSlotCount> summaries_;

    static size_t Slot(int slot);
    int LoggedSlots() const;
    bool HasTriggerSlot() const;
    float CurrentValue(int slot) const;
    bool HoldsValue(int slot) const;
    void ArmStopTimer(float seconds);
    void StartLoggingState();
    void ResetSampleLists();
    void FillSkipped(TSingleList& list, int32_t lastIndex, int32_t r, int32_t ringSize, float prev, float value,
                     bool hold);
    bool StartConditionMet(float before, float now) const;
    bool StopConditionMet(float before, float now) const;
    void StartAtTrigger(uint32_t timeMs, int32_t& lastIndex, int32_t& r, int32_t ringSize);
    void ReadLogBody(TBufReader& data, const std::string& fileName, bool hasInterval);
};

} // namespace vexa
