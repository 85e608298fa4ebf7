// Reduction of the visible samples to one plot point per pixel column.

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"
#include "model/SampleBlockSummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexa {

namespace {

// The samples of one slot as the plot sees them: an index past the end of the
// log reads its last sample and one before the start its first, so a view
// wider than the log never reads outside the list.
class TSampleView {
public:
    explicit TSampleView(const TSingleList& list) : data_(list.Data()), count_(list.Count()) {}

    float At(int64_t index) const
    {
        if (count_ == 0)
            return 0.0f;
        return data_[std::clamp<int64_t>(index, 0, count_ - 1)];
    }

    // Sum, minimum and maximum of the samples first .. last - 1 (first < last).
    void Range(int64_t first, int64_t last, double& sum, float& lo, float& hi) const
    {
        lo = hi = At(first);
        sum = 0;
        if (count_ == 0)
            return;
        // The part inside the list is walked directly; the parts outside repeat
        // an end sample.
        const int64_t inFirst = std::clamp<int64_t>(first, 0, count_);
        const int64_t inLast = std::clamp<int64_t>(last, 0, count_);
        if (inFirst > first) {
            const float v = data_[0];
            sum += static_cast<double>(v) * static_cast<double>(std::min(inFirst, last) - first);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (int64_t k = inFirst; k < inLast; ++k) {
            const float v = data_[k];
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (last > inLast && last > count_) {
            const float v = data_[count_ - 1];
            sum += static_cast<double>(v) * static_cast<double>(last - std::max(inLast, first));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }

private:
    const float* data_;
    int64_t count_;
};

int64_t RoundIndex(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

// Calls span(g, k0, k1) for every plot point g with its samples k0 .. k1 - 1
// (offsets from the view's first sample): k1 = round((g + 1) * f), at least
// one sample per point.
template <typename TSpan>
void ForEachPointSpan(double f, int32_t points, TSpan&& span)
{
    int64_t k0 = 0;
    for (int32_t g = 0; g < points; ++g) {
        int64_t k1 = RoundIndex((g + 1) * f);
        if (k1 <= k0)
            k1 = k0 + 1;
        span(g, k0, k1);
        k0 = k1;
    }
}

// Where one slot's plot points go.
struct TPlotTarget {
    const TSingleList* Samples = nullptr;
    // The block summary of Samples, current, when the points are many samples wide.
    const TSampleBlockSummary* Summary = nullptr;
    bool Digital = false;
    float* Values = nullptr;
    float* Mins = nullptr;
    float* Maxs = nullptr;
};

// Slots reduced side by side: every slot's plot point g covers the same
// samples, so their sums run as independent chains over the same indexes
// (each slot still adds its samples in order, so every sum is the one a slot
// alone would give).
constexpr int SlotsSideBySide = 5;
// From this many samples per point on, points take the slots' block summaries
// (below it the side-by-side walk is as fast).
constexpr double SummaryMinSamplesPerPoint = 128;

void StorePlotPoint(const TPlotTarget& target, int32_t g, double sum, int64_t count, float lo, float hi)
{
    double average = sum / static_cast<double>(count);
    if (target.Digital)
        average = static_cast<double>(RoundHalfEven(average));
    target.Values[g] = static_cast<float>(average);
    if (target.Mins) {
        target.Mins[g] = lo;
        target.Maxs[g] = hi;
    }
}

// A point that lies partly outside the slot's list (samples a .. b - 1).
void StoreOutsidePoint(const TPlotTarget& target, int32_t g, int64_t a, int64_t b)
{
    double sum = 0;
    float lo = 0;
    float hi = 0;
    TSampleView(*target.Samples).Range(a, b, sum, lo, hi);
    StorePlotPoint(target, g, sum, b - a, lo, hi);
}

// More samples than points: each point is the average of its samples, its
// envelope their range. targets holds SlotsSideBySide slots (a group of fewer
// repeats its last slot).
void ReducePlotPoints(const std::array<TPlotTarget, SlotsSideBySide>& targets, int64_t first, double f, int32_t points)
{
    std::array<const float*, SlotsSideBySide> data{};
    int64_t inside = std::numeric_limits<int64_t>::max();
    for (size_t t = 0; t < targets.size(); ++t) {
        data[t] = targets[t].Samples->Data();
        inside = std::min<int64_t>(inside, targets[t].Samples->Count());
    }
    ForEachPointSpan(f, points, [&](int32_t g, int64_t k0, int64_t k1) {
        const int64_t a = first + k0;
        const int64_t b = first + k1;
        if (a >= 0 && b <= inside) {
            std::array<double, SlotsSideBySide> sum{};
            std::array<float, SlotsSideBySide> lo{};
            std::array<float, SlotsSideBySide> hi{};
            for (size_t t = 0; t < SlotsSideBySide; ++t)
                lo[t] = hi[t] = data[t][a];
            for (int64_t k = a; k < b; ++k) {
                for (size_t t = 0; t < SlotsSideBySide; ++t) {
                    const float v = data[t][k];
                    sum[t] += v;
                    lo[t] = std::min(lo[t], v);
                    hi[t] = std::max(hi[t], v);
                }
            }
            for (size_t t = 0; t < SlotsSideBySide; ++t)
                StorePlotPoint(targets[t], g, sum[t], k1 - k0, lo[t], hi[t]);
        } else {
            for (const TPlotTarget& target : targets)
                StoreOutsidePoint(target, g, a, b);
        }
    });
}

// Many samples per point: the points inside the list take the whole blocks of
// the slot's summary and walk only the samples at their ends.
void SummarizePlotPoints(const TPlotTarget& target, int64_t first, double f, int32_t points)
{
    const int64_t inside = target.Samples->Count();
    ForEachPointSpan(f, points, [&](int32_t g, int64_t k0, int64_t k1) {
        const int64_t a = first + k0;
        const int64_t b = first + k1;
        if (a >= 0 && b <= inside) {
            const TSampleRangeSummary range = target.Summary->Range(a, b);
            StorePlotPoint(target, g, range.Sum, k1 - k0, range.Min, range.Max);
        } else {
            StoreOutsidePoint(target, g, a, b);
        }
    });
}

// Fewer samples than points: each sample spreads over its points, as a step
// for digital channels and as a ramp from the previous sample for analog ones
// (the points of sample 0 are flat).
void SpreadPlotPoints(const TPlotTarget& target, int64_t first, int64_t inView, double f, int32_t points)
{
    const TSampleView samples(*target.Samples);
    float held = samples.At(first);
    for (int64_t n = 0; n < inView; ++n) {
        const int64_t o = RoundIndex(n / f);
        const int64_t e = std::min<int64_t>(RoundIndex((n + 1) / f), points);
        const float value = samples.At(first + n);
        const int64_t width = e - o;
        for (int64_t p = o; p < e; ++p) {
            const float v = target.Digital ? value
                                           : static_cast<float>(held + static_cast<double>(p - o) *
                                                                           (static_cast<double>(value) - held) /
                                                                           static_cast<double>(width));
            target.Values[p] = v;
            if (target.Mins) {
                target.Mins[p] = v;
                target.Maxs[p] = v;
            }
        }
        held = value;
    }
}

} // namespace

void TGraphInfo::BuildPlotPoints(bool withEnvelope)
{
    const int slots = LoggedSlots();
    const int32_t points = PlotPointCount;
    if (SampleInterval == 0 || points <= 0 || slots == 0)
        return;
    const int64_t first = ViewStart / SampleInterval;
    const int64_t inView = (static_cast<int64_t>(ViewEnd) - ViewStart + 1) / SampleInterval;
    if (inView < 2)
        return;
    // Samples per plot point.
    const double f = static_cast<double>(inView) / points;

    std::array<TPlotTarget, GraphSlotCount> targets{};
    for (int slot = 0; slot < slots; ++slot) {
        const size_t s = static_cast<size_t>(slot);
        TPlotTarget& target = targets[s];
        target.Samples = &Samples[s];
        target.Digital = Channels[s] && Channels[s]->IsDigital();
        PlotValues[s].SetCount(points);
        target.Values = PlotValues[s].Data();
        if (withEnvelope) {
            PlotMin[s].SetCount(points);
            PlotMax[s].SetCount(points);
            target.Mins = PlotMin[s].Data();
            target.Maxs = PlotMax[s].Data();
        }
    }

    if (inView <= points) {
        for (int slot = 0; slot < slots; ++slot)
            SpreadPlotPoints(targets[static_cast<size_t>(slot)], first, inView, f, points);
        return;
    }
    if (f >= SummaryMinSamplesPerPoint) {
        for (int slot = 0; slot < slots; ++slot) {
            const size_t s = static_cast<size_t>(slot);
            summaries_[s].Update(Samples[s]);
            targets[s].Summary = &summaries_[s];
            SummarizePlotPoints(targets[s], first, f, points);
        }
        return;
    }
    for (int group = 0; group < slots; group += SlotsSideBySide) {
        std::array<TPlotTarget, SlotsSideBySide> side{};
        for (int t = 0; t < SlotsSideBySide; ++t)
            side[static_cast<size_t>(t)] = targets[static_cast<size_t>(std::min(group + t, slots - 1))];
        ReducePlotPoints(side, first, f, points);
    }
}

} // namespace vexa
