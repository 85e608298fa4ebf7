#pragma once
// The graph benchmark's channels (eight VIN and two DIN channels on an HVQ,
// all measured, scaled -100 to 100), shared by the benchmark and the curve
// image's pixel comparison so both draw the same graph.

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <memory>
#include <string>

namespace vexa {

inline constexpr int GraphBenchmarkSlots = 10;

inline void AddGraphBenchmarkChannels(TApplInfo& appl)
{
    const TModuleId hvq = MakeModuleId(mtHVQ, 0);
    appl.AddModule(hvq);
    for (int i = 0; i < GraphBenchmarkSlots; ++i) {
        auto channel = std::make_unique<TChannel>(i < 8 ? uint8_t{ctVIN} : uint8_t{ctDIN});
        channel->ModuleType = ModuleIdType(hvq);
        channel->Number = static_cast<uint8_t>(i < 8 ? i : i - 8);
        channel->Name1 = "Channel " + std::to_string(i);
        channel->Selected = true;
        channel->GraphMin = -100;
        channel->GraphMax = 100;
        appl.AddChannel(std::move(channel));
    }
    appl.CollectMeasuredChannels();
}

} // namespace vexa
