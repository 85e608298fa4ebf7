/*
 * Turns one logged sample into the raw integer that a panel control takes, chosen by channel kind,
 * and gathers such values for one sample across a log's channel slots. A value that cannot be
 * represented gives no value, and that slot is skipped. This covers a non-finite result, a result
 * outside int32, a zero scale and an unsupported kind.
 */
#include "simulator/ReplayMapping.h"

#include "model/Channel.h"
#include "model/GraphInfo.h"
#include "model/Numbers.h"

#include <cmath>
#include <limits>

namespace vexa::sim {

namespace {

std::optional<int32_t> Rounded(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    // Out-of-range results give no value instead of an overflowing conversion.
    if (rounded < double(std::numeric_limits<int32_t>::min()) || rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(RoundHalfEven(value));
}

// v * 256 * RawMax / ScaledMax: a frequency or EGAS position.
std::optional<int32_t> OfScaledMaximum(const TChannel& channel, double value)
{
    if (channel.ScaledMax == 0)
        return std::nullopt;
    return Rounded(value * 256.0 * channel.Max / channel.ScaledMax);
}

} // namespace

std::optional<int32_t> ReplayPanelValue(const TChannel& channel, float value, TReplayKinds kinds)
{
    const double v = value;
    switch (channel.Kind) {
    case ctVIN: {
        // Maps the scaled span linearly onto the raw span: Min 0, Max 100, ScaledMin 0, ScaledMax
        // 2560 and v 5 give 0 + 1280 * 100 / 2560 = 50.
        const double scaledSpan = double(channel.ScaledMax) - channel.ScaledMin;
        if (scaledSpan == 0)
            return std::nullopt;
        const double rawSpan = double(channel.Max) - channel.Min;
        return Rounded(channel.Min + (v * 256.0 - channel.ScaledMin) * rawSpan / scaledSpan);
    }
    case ctDIN:
    case ctDAC:
        return Rounded(v);
    case ctFIN:
        return OfScaledMaximum(channel, v);
    case ctEGAS:
        // EGAS and EPOS channels are replayed only into track bars.
        if (kinds != TReplayKinds::TrackBar)
            return std::nullopt;
        return OfScaledMaximum(channel, v);
    case ctEPOS:
        if (kinds != TReplayKinds::TrackBar)
            return std::nullopt;
        // A percentage becomes 0 to 1023: 50 gives 511.5 before rounding.
        return Rounded(v * 1023.0 / 100.0);
    default:
        return std::nullopt;
    }
}

std::vector<TReplayValue> ReplaySampleValues(const TGraphInfo& log, int32_t sample, TReplayKinds kinds)
{
    std::vector<TReplayValue> values;
    const int slots = std::min<int>(log.ChannelCount, GraphSlotCount);
    for (int slot = 0; slot < slots; ++slot) {
        const TChannel* channel = log.Channels[size_t(slot)];
        // Each slot has its own sample count, so a sample index beyond it is skipped for that slot
        // only.
        if (!channel || sample < 0 || sample >= log.Samples[size_t(slot)].Count())
            continue;
        if (const std::optional<int32_t> value = ReplayPanelValue(*channel, log.GetSample(slot, sample), kinds))
            values.push_back({channel, *value});
    }
    return values;
}

int32_t ReplayLastPosition(const TGraphInfo& log)
{
    if (!log.HasData)
        return -1;
    return log.SampleCount() - 1;
}

} // namespace vexa::sim
