/*
 * Turns cursor statistics into the label texts of the statistics page and keeps the statistics
 * between redraws. The texts come either from a fresh ComputeCursorStatistics call or from figures
 * already computed, such as those TStatisticsCache::Get returns. The cache stores one key of
 * cursor times, window, sample interval, last index, data pointer and samples revision, and it
 * recomputes whenever any part of that key differs.
 */
#include "tool/graph/GraphStatistics.h"

#include "desktop/SecondsToText.h"
#include "tool/graph/GraphNumberText.h"

namespace vexa {

TStatisticsTexts StatisticsTexts(const TCursorStatisticsInput& input)
{
    return StatisticsTexts(input, ComputeCursorStatistics(input));
}

TStatisticsTexts StatisticsTexts(const TCursorStatisticsInput& input, const TCursorStatistics& stat)
{
    TStatisticsTexts texts;
    // Cursor times are held in ms, so each is divided by 1000 before SecondsToText formats it.
    texts.T1 = SecondsToText(true, input.T2 / 1000.0, input.T1 / 1000.0);
    texts.T2 = SecondsToText(true, 0, input.T2 / 1000.0);
    texts.T2T1 = SecondsToText(true, 0, (input.T2 - input.T1) / 1000.0);
    if (stat.Value1)
        texts.Value1 = StatisticsValueText(*stat.Value1);
    if (stat.Value2)
        texts.Value2 = StatisticsValueText(*stat.Value2);
    // With no samples between the cursors, only the cursor values and the times are filled in. The
    // min, max, mean, RMS and rise or fall texts stay empty.
    if (stat.Count == 0)
        return texts;
    texts.Min = StatisticsValueText(stat.Min);
    texts.Max = StatisticsValueText(stat.Max);
    // Max is widened to double before Min is subtracted, so the difference of two large values of
    // opposite sign is taken in double precision.
    texts.PeakToPeak = StatisticsValueText(static_cast<double>(stat.Max) - stat.Min);
    texts.Mean = StatisticsValueText(stat.Mean);
    texts.Rms = StatisticsValueText(stat.Rms);
    texts.RiseFallCaption = stat.Rise ? QStringLiteral("Rise time") : QStringLiteral("Fall time");
    texts.RiseFall = SecondsToText(true, 0, stat.RiseFallMs / 1000.0);
    return texts;
}

const TCursorStatistics& TStatisticsCache::Get(const TCursorStatisticsInput& input, uint64_t samplesRevision)
{
    const TKey key{input.T1, input.T2,        input.S,    input.E,
                   input.SampleInterval, input.LastIndex, input.Data, samplesRevision};
    // Without a data array, the key is reset and every call recomputes. A pointer-less input can
    // therefore never match a stored key.
    if (!input.Data || !key_ || *key_ != key) {
        stat_ = ComputeCursorStatistics(input);
        key_.reset();
        if (input.Data)
            key_ = key;
    }
    return stat_;
}

} // namespace vexa
