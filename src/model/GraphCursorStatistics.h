#pragma once
// The statistics of the graph log's active channel between the two cursors:
// the values at the cursors, and the minimum, maximum, mean and true RMS of
// the samples from cursor 1 to cursor 2 with the rise or fall time between the
// first minimum and the first maximum. The graph page's "Stat" page shows them
// and the graph printout prints them; both take them from here, so that the
// screen and the paper agree.
//
// The samples count from cursor 1 to cursor 2 whatever part of the log the
// view shows; only a cursor 1 outside the view (before its start or after its
// end) leaves them out, and then only the value at cursor 2 is given (from
// sample 1 on). Samples beyond the last logged one never count, and without
// a sample interval nothing is measured.

#include <cstdint>
#include <functional>
#include <optional>

namespace vexa {

class TGraphInfo;
class TSingleList;

struct TCursorStatisticsInput {
    int64_t T1 = 0; // cursor times in ms
    int64_t T2 = 0;
    int64_t S = 0; // the view in ms
    int64_t E = 0;
    int SampleInterval = 50;
    int64_t LastIndex = -1; // the last logged sample
    std::function<float(int64_t index)> Sample;
    // The samples themselves, when they lie in one array: read directly
    // instead of through Sample for the sums between the cursors.
    const float* Data = nullptr;
};

struct TCursorStatistics {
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

TCursorStatistics ComputeCursorStatistics(const TCursorStatisticsInput& input);

// The samples of the log's active slot (of the last slot for an active slot
// beyond the ten).
const TSingleList& ActiveSlotSamples(const TGraphInfo& log);
// The input for the log as it stands: its cursors, its view, the sample
// interval and the logged samples of its active slot.
TCursorStatisticsInput CursorStatisticsInput(const TGraphInfo& log);

} // namespace vexa
