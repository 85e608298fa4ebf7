#pragma once
// The statistics of the active channel between the two cursors ("Stat" page).

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vexa {

struct TStatisticsInput {
    int64_t T1 = 0; // cursor times in ms
    int64_t T2 = 0;
    int64_t S = 0; // the time window in ms
    int64_t E = 0;
    int SampleInterval = 50;
    int64_t LastIndex = -1; // the last logged sample
    std::function<float(int64_t index)> Sample;
    // The samples themselves, when they lie in one array: read directly
    // instead of through Sample for the sums between the cursors.
    const float* Data = nullptr;
};

struct TStatistics {
    std::optional<float> Value1;
    std::optional<float> Value2;
    // Over the samples from cursor 1 to cursor 2 (none when there are none).
    int64_t Count = 0;
    float Min = 0;
    float Max = 0;
    double Mean = 0;
    double Rms = 0;
    bool Rise = false; // the first minimum comes before the first maximum
    int64_t RiseFallMs = 0;
    bool T1InWindow = true;
};

TStatistics ComputeStatistics(const TStatisticsInput& input);

// The texts of the "Stat" page's value labels, in their order.
struct TStatisticsTexts {
    QString Value1, Value2, Min, Max, PeakToPeak, Mean, Rms, T1, T2, T2T1, RiseFall;
    // "Rise time" or "Fall time"; empty when the caption stays as it is.
    QString RiseFallCaption;
};
TStatisticsTexts StatisticsTexts(const TStatisticsInput& input);
// The texts of statistics already computed from the input.
TStatisticsTexts StatisticsTexts(const TStatisticsInput& input, const TStatistics& stat);

// The statistics of the last input, kept while the cursors, the window and the
// samples stay as they were, so that redrawing the graph (a resize, a scroll
// step, a channel switched) does not sum the samples between the cursors again.
class TStatisticsCache {
public:
    // samplesRevision is the change count of the array input.Data points to;
    // without such an array nothing is kept.
    const TStatistics& Get(const TStatisticsInput& input, uint64_t samplesRevision);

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
    TStatistics stat_;
};

} // namespace vexa
