/*
 * Holds the shared sample interval and plot width and the log's simpler members. Construction
 * expands every slot's lists and shows all slots. Clear and FinishLog set the view and cursors for
 * an empty or a just-measured log. DurationMs turns the sample count into a span, and
 * GetDurationText into text.
 */
#include "model/GraphInfo.h"

#include "model/Numbers.h"

#include <stdexcept>
#include <string>

namespace vexa {

// Global: FinishLog and DurationMs scale every log's times by it.
uint16_t SampleInterval = 50;
int32_t PlotPointCount = 0;

TGraphInfo::TGraphInfo()
{
    for (auto* lists : {&Samples, &PreTrigger, &PlotValues, &PlotMin, &PlotMax})
        for (TSingleList& list : *lists)
            list.Expand();
    Visible.fill(true);
}

size_t TGraphInfo::Slot(int slot)
{
    // E.g. -1 or 10 throws; the Get* accessors index through here.
    if (slot < 0 || slot >= GraphSlotCount)
        throw std::out_of_range("graph slot " + std::to_string(slot));
    return static_cast<size_t>(slot);
}

int TGraphInfo::LoggedSlots() const
{
    if (ChannelCount < 0)
        return 0;
    // Clamps to 0..10: a count of 12 gives 10, and -3 gives 0.
    return ChannelCount > GraphSlotCount ? GraphSlotCount : ChannelCount;
}

void TGraphInfo::ReplaceChannel(const TChannel* old, TChannel* replacement)
{
    // Without this, a null old would match every empty slot and fill them all.
    if (!old)
        return;
    for (TChannel*& channel : Channels)
        if (channel == old)
            channel = replacement;
}

void TGraphInfo::ForgetChannels()
{
    ChannelCount = 0;
    Channels.fill(nullptr);
    // The trigger's channel went with the others: no trigger, the first slot active.
    TriggerSlot = -1;
    ActiveSlot = 0;
}

void TGraphInfo::Clear()
{
    ViewStart = 0;
    ViewEnd = GraphPageMs;
    LeftCursor = 0;
    RightCursor = GraphPageMs;
    FirstSample = true;
    Saved = true;
    // Without data, the lists keep their samples; DurationMs then reports 0 through FirstSample.
    if (HasData) {
        HasData = false;
        for (auto* lists : {&Samples, &PlotValues, &PlotMin, &PlotMax})
            for (TSingleList& list : *lists)
                list.Clear();
        // The summaries of the dropped samples give their memory back too.
        summaries_.fill(TSampleBlockSummary{});
        Title.clear();
        Comment.clear();
    }
}

void TGraphInfo::FinishLog(int32_t sampleCount)
{
    // Widened first: 400 samples at 50 ms give an end of 20000 ms.
    const int64_t end = static_cast<int64_t>(sampleCount) * SampleInterval;
    ViewStart = 0;
    ViewEnd = static_cast<int32_t>(end);
    LeftCursor = ViewStart;
    RightCursor = ViewEnd;
    HasData = true;
    Saved = false;
}

int64_t TGraphInfo::DurationMs() const
{
    // Samples a cleared log left in its lists belong to no log.
    if (!HasData && FirstSample)
        return 0;
    const int32_t count = SampleCount();
    // E.g. 3 samples at 50 ms span 100 ms.
    return count > 1 ? static_cast<int64_t>(count - 1) * SampleInterval : 0;
}

std::string TGraphInfo::GetDurationText(std::string_view decimalSeparator) const
{
    const double seconds = static_cast<double>(DurationMs()) / 1000.0;
    // E.g. 90 s stays in seconds, 150 s shows as minutes, 9000 s as hours.
    if (seconds < 120)
        return FormatFixed(seconds, 7, 2, decimalSeparator) + " seconds";
    if (seconds < 7200)
        return FormatFixed(seconds / 60, 7, 1, decimalSeparator) + " minutes";
    return FormatFixed(seconds / 3600, 7, 1, decimalSeparator) + " hurs";
}

} // namespace vexa
