#pragma once
// The statistics of the active channel between the two cursors as the "Stat"
// page shows them (the figures come from the model's ComputeCursorStatistics).

#include "model/GraphCursorStatistics.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vexa {

// The texts of the "Stat" page's value labels, in their order.
struct TStatisticsTexts {
    QString Value1, Value2, Min, Max, PeakToPeak, Mean, Rms, T1, T2, T2T1, RiseFall;
    // "Rise time" or "Fall time"; empty when the caption stays as it is.
    QString RiseFallCaption;
};
TStatisticsTexts StatisticsTexts(const TCursorStatisticsInput& input);
// The texts of statistics already computed from the input.
TStatisticsTexts StatisticsTexts(const TCursorStatisticsInput& input, const TCursorStatistics& stat);

// The statistics of the last input, kept while the cursors, the window and the
// samples stay as they were, so that redrawing the graph (a resize, a scroll
// step, a channel switched) does not sum the samples between the cursors again.
class TStatisticsCache {
public:
    // samplesRevision is the change count of the array input.Data points to;
    // without such an array nothing is kept.
    const TCursorStatistics& Get(const TCursorStatisticsInput& input, uint64_t samplesRevision);

private:
    struct TKey {
        int64_t T1, T2, S, E;
        int SampleInterval;
        int64_t LastIndex;
        const float* Data;
        uint64_t Revision;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    std::optional<TKey> key_;
    TCursorStatistics stat_;
};

} // namespace vexa
