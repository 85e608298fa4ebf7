/*
 * Makes the emulator measure the application it holds. A handler runs ahead of the measuring
 * store's own handler and sees each channel-value request first. It rebuilds the store's sources
 * so that only requested ids of the held application ramp, and it sets the stream period from the
 * held master's cycle time. It returns no reply, so the store's handler and stream source then
 * answer with the rebuilt sources.
 */
#include "MasterHeldMeasuring.h"

#include "model/ApplInfo.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/IDPCommands.h"
#include "model/IDPMsg.h"
#include "model/Identities.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace vexa::test {

namespace {

// A master reports a channel it measures as "OK".
constexpr uint8_t HeldChannelStatus = 64;
constexpr uint8_t UndefinedChannelStatus = 200;

// Every held channel climbs by a different step, so that channels can be told
// apart and none stands still.
TValueSource HeldChannelSource(int32_t id)
{
    // Eight steps from 64 to 288, chosen by the channel number modulo 8: number 13 gives 5, so 64
    // + 32 * 5 = 224.
    const int32_t step = 64 + 32 * (ChannelIdNumber(id) % 8);
    return {TValueShape::Ramp, 0, 100 * 256, step, 10, HeldChannelStatus};
}

void FollowHeldApplication(TMasterEmulator& emulator, const TWholeMaster& master, THeldMeasuring& held,
                           const TIDPMsg& request)
{
    TMasterMeasuring& store = held.Measuring;
    store.Protocol = master.Report.Protocol;
    // Cleared on each request, so ids asked for earlier, or no longer held, fall back to the
    // default source.
    store.Sources.clear();
    const auto& channels = master.Application.ChannelIds;
    // Ids start at data byte 8, after the view flag, state word and object id; a trailing part
    // shorter than 4 bytes is skipped.
    for (uint16_t pos = 8; pos + 4 <= request.GetDataLength(); pos += 4) {
        const int32_t id = request.GetLongInt(pos);
        if (std::find(channels.begin(), channels.end(), id) != channels.end())
            store.Sources[id] = HeldChannelSource(id);
    }
    // When no cycle is known (0), the stream period is left as it was.
    const int cycleMs = held.FixedCycleMs > 0 ? held.FixedCycleMs : HeldCycleMs(master);
    if (cycleMs > 0)
        emulator.StreamPeriodUs = int64_t(cycleMs) * 1000;
}

} // namespace

int HeldCycleMs(const TWholeMaster& master)
{
    for (uint16_t id : master.Application.ModuleIds) {
        const uint8_t type = ModuleIdType(id);
        // Types outside the table are skipped before it is indexed. Only the first master module
        // counts: missing or unreadable module data gives 0 instead of a look at later modules.
        if (type >= ModuleTypeCount || !ModuleTypeIsMaster[type])
            continue;
        const auto stored = master.Modules.Modules.find(id);
        if (stored == master.Modules.Modules.end() || stored->second.ModuleData.empty())
            return 0;
        TModule module(id);
        try {
            module.GetFromMsg(TIDPMsg::CreateWithData(cmdModule, stored->second.ModuleData), master.Report.Protocol);
        } catch (const std::exception&) {
            return 0;
        }
        return module.CycleTime;
    }
    return 0;
}

std::vector<int32_t> FillMeasuredApplication(TApplInfo& appl, uint16_t cycleMs)
{
    TModule* hvq = appl.AddModule(MakeModuleId(mtHVQ, 0));
    hvq->Name1 = "Crane";
    hvq->CycleTime = cycleMs;
    std::vector<int32_t> ids;
    for (const auto& [kind, number] : {std::pair<uint8_t, uint8_t>{ctMEM, 1}, {ctMEM, 2}, {ctFP, 1}}) {
        auto channel = std::make_unique<TChannel>(kind);
        channel->SetId(MakeChannelId(kind, mtHVQ, 0, number));
        channel->Name1 = "Value " + std::to_string(ids.size() + 1);
        ids.push_back(channel->GetId());
        appl.AddChannel(std::move(channel));
    }
    appl.Description = "Measured";
    return ids;
}

TIDPMsg MeasValuesRequest(const std::vector<int32_t>& ids)
{
    TIDPMsg request(cmdGetMeasValues);
    request.SetWord(0, 0);
    request.SetWord(2, 0);
    request.SetLongInt(4, 0);
    uint16_t pos = 8;
    for (int32_t id : ids) {
        request.SetLongInt(pos, id);
        pos += 4;
    }
    return request;
}

void TeachHeldMeasuring(TMasterEmulator& emulator, TWholeMaster& master, THeldMeasuring& held)
{
    held.Measuring.DefaultSource = {TValueShape::Constant, 0, 0, 0, 10, UndefinedChannelStatus};
    // Added before TeachMeasuring's handler so that it runs first. The captures are references, so
    // emulator, master and held must outlive the emulator's use of this handler.
    emulator.AddHandler([&emulator, &master, &held](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (request.GetCommand() == cmdGetMeasValues)
            FollowHeldApplication(emulator, master, held, request);
        return std::nullopt; // the measuring store answers
    });
    TeachMeasuring(emulator, held.Measuring);
}

} // namespace vexa::test
