// Reduction of the visible samples to one plot point per pixel column.

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"

#include <algorithm>
#include <cmath>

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

    for (int slot = 0; slot < slots; ++slot) {
        const size_t s = static_cast<size_t>(slot);
        const TSampleView samples(Samples[s]);
        const TChannel* channel = Channels[s];
        const bool digital = channel && channel->IsDigital();
        PlotValues[s].SetCount(points);
        float* values = PlotValues[s].Data();
        float* mins = nullptr;
        float* maxs = nullptr;
        if (withEnvelope) {
            PlotMin[s].SetCount(points);
            PlotMax[s].SetCount(points);
            mins = PlotMin[s].Data();
            maxs = PlotMax[s].Data();
        }

        if (inView > points) {
            // Each point is the average of its samples, its envelope their range.
            int64_t k0 = 0;
            for (int32_t g = 0; g < points; ++g) {
                int64_t k1 = RoundIndex((g + 1) * f);
                if (k1 <= k0)
                    k1 = k0 + 1;
                double sum = 0;
                float lo = 0;
                float hi = 0;
                samples.Range(first + k0, first + k1, sum, lo, hi);
                double average = sum / static_cast<double>(k1 - k0);
                if (digital)
                    average = static_cast<double>(RoundHalfEven(average));
                values[g] = static_cast<float>(average);
                if (withEnvelope) {
                    mins[g] = lo;
                    maxs[g] = hi;
                }
                k0 = k1;
            }
            continue;
        }

        // Fewer samples than points: each sample spreads over its points,
        // as a step for digital channels and as a ramp from the previous
        // sample for analog ones (the points of sample 0 are flat).
        float held = samples.At(first);
        for (int64_t n = 0; n < inView; ++n) {
            const int64_t o = RoundIndex(n / f);
            const int64_t e = std::min<int64_t>(RoundIndex((n + 1) / f), points);
            const float value = samples.At(first + n);
            const int64_t width = e - o;
            for (int64_t p = o; p < e; ++p) {
                const float v = digital ? value
                                        : static_cast<float>(held + static_cast<double>(p - o) *
                                                                        (static_cast<double>(value) - held) /
                                                                        static_cast<double>(width));
                values[p] = v;
                if (withEnvelope) {
                    mins[p] = v;
                    maxs[p] = v;
                }
            }
            held = value;
        }
    }
}

} // namespace vexa
