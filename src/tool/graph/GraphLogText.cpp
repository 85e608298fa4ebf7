/*
 * Formats the log's total time and copies the log as tab-separated text. The text is a header
 * block, a row of channel names, and one row per sample interval in the view window with each
 * chosen slot's sample. The progress callback is called only when the rounded percent changes.
 */
#include "tool/graph/GraphLogText.h"

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"

#include <cmath>

namespace vexa {

std::string TotalTimeText(double seconds, std::string_view decimalSeparator)
{
    // Under 120 s the time is in seconds, from 7200 s in hours, and in between in minutes, so 150
    // s gives 2.5 minutes.
    if (seconds < 120)
        return FormatFixed(seconds, 3, 2, decimalSeparator) + "\tseconds";
    if (seconds >= 7200)
        return FormatFixed(seconds / 3600, 3, 1, decimalSeparator) + "\thours";
    return FormatFixed(seconds / 60, 3, 1, decimalSeparator) + "\tminutes";
}

std::string CopyLogAsText(const TLogTextInput& input)
{
    const TGraphInfo* graph = input.Graph;
    if (!graph || !graph->HasData)
        return EmptyLogText;
    const std::string newLine = "\r\n";
    const int interval = SampleInterval;
    std::string text;
    text += graph->Title + newLine;
    text += "Appl. description\t" + input.Description + newLine;
    text += "Appl. version\t" + input.VersionText + newLine;
    text += "Start time\t" + input.StartTimeText + newLine;
    // The interval is in ms, so interval 10 and LastIndex 2500 give 25 s.
    text += "Total time\t" + TotalTimeText(static_cast<double>(interval) * input.LastIndex / 1000.0, input.DecimalSeparator) + newLine;
    // The comment stands on lines of its own, with an empty line after it.
    text += "Comment" + newLine + graph->Comment + newLine + newLine;
    text += "Time [s]";
    for (int slot : input.Slots) {
        const TChannel* channel = graph->Channels[static_cast<size_t>(slot)];
        text += "\t" + (channel ? channel->GetDisplayName() : std::string());
    }
    // Without a sample interval, only the header is returned.
    if (interval <= 0)
        return text;

    const int64_t s = graph->ViewStart;
    const int64_t e = graph->ViewEnd;
    // A span of at least 1 keeps the percent division from dividing by zero.
    const int64_t span = e > s ? e - s : 1;
    int lastPercent = -1;
    // Index k runs from ViewStart / interval up to, but not including, ViewEnd / interval. With
    // 1000 .. 2000 ms and interval 10, that is rows 100 .. 199.
    for (int64_t k = s / interval; k < e / interval; ++k) {
        text += newLine + FormatFixed(static_cast<double>(k) * interval / 1000.0, 7, 2, input.DecimalSeparator);
        for (int slot : input.Slots) {
            const TSingleList& samples = graph->Samples[static_cast<size_t>(slot)];
            // A window reaching past the last sample has nothing to show there.
            text += "\t";
            if (k >= 0 && k < samples.Count())
                text += FormatFixed(samples.Get(static_cast<int32_t>(k)), 7, 2, input.DecimalSeparator);
        }
        // The percent is measured across the view window. Because only changes are reported,
        // progress is called at most about 101 times.
        const int percent = static_cast<int>(RoundHalfEven(static_cast<double>(k * interval - s) * 100 / span));
        if (percent != lastPercent && input.Progress) {
            lastPercent = percent;
            input.Progress(percent);
        }
    }
    return text;
}

} // namespace vexa
