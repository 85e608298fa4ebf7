#pragma once
// Log replay: how a logged value of a channel (in the channel's scaled units)
// becomes the value its module panel takes, and which values one sample of a
// graph log hands out. Plain C++: the window gives each value to its panel.

#include "model/ChannelKinds.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vexa {
class TChannel;
class TGraphInfo;
} // namespace vexa

namespace vexa::sim {

// While playing only the input kinds are handed on; a move of the track bar
// also hands the EGAS and EPOS positions.
enum class TReplayKinds { Playing, TrackBar };

// The value handed to the panel (rounded half to even), or none: a kind that
// is not replayed, a kind of the track bar while playing, a span or maximum of
// 0 that would divide by zero, a value that is no number or beyond 32 bits.
//   VIN   RawMin + (v * 256 - ScaledMin) * (RawMax - RawMin) / (ScaledMax - ScaledMin)
//   DIN   v
//   FIN   v * 256 * RawMax / ScaledMax
//   DAC   v
//   EGAS  v * 256 * RawMax / ScaledMax   (track bar only)
//   EPOS  v * 1023 / 100                 (track bar only)
std::optional<int32_t> ReplayPanelValue(const TChannel& channel, float value, TReplayKinds kinds);

struct TReplayValue {
    const TChannel* Channel = nullptr;
    int32_t Value = 0;
};

// The values of sample `sample` for the log's channels in slot order (slot k
// is the k-th measured channel); slots without a channel and values that are
// not handed on are left out. Nothing for a sample outside the log.
std::vector<TReplayValue> ReplaySampleValues(const TGraphInfo& log, int32_t sample, TReplayKinds kinds);

// The last position of the replay track bar: one position per sample, the
// last sample's time divided by the interval; -1 for a log without samples.
int32_t ReplayLastPosition(const TGraphInfo& log);

} // namespace vexa::sim
