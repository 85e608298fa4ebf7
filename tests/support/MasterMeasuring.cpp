/*
 * Plays the measuring side of a master from a store the test owns. Module-status requests are
 * answered at once. A channel-value request is recorded and left to the emulator, which
 * acknowledges it and streams frames built here. Each frame's values come from the store's source
 * for each id, or from its default, evaluated at the frame's cycle stamp. Store counters inject
 * faults into the next frames, and each counter drops by one per frame it affects.
 */
#include "MasterMeasuring.h"

#include "model/IDPCommands.h"

#include <algorithm>

namespace vexa::test {

namespace {

// Put in place of the first requested id while UnknownIdFrames lasts.
constexpr int32_t UnknownChannelId = 0x7E7E7E7E;

void ParseChannelRequest(TMasterMeasuring& store, const TIDPMsg& request)
{
    ++store.ChannelRequests;
    store.RequestedIds.clear();
    const uint16_t length = request.GetDataLength();
    // Fields the request is too short to carry read as 0.
    store.ViewFlag = length >= 2 ? request.GetWord(0) : 0;
    store.StateWord = length >= 4 ? request.GetWord(2) : 0;
    store.ObjectChannelId = length >= 8 ? request.GetLongInt(4) : 0;
    for (uint16_t pos = 8; pos + 4 <= length; pos += 4)
        store.RequestedIds.push_back(request.GetLongInt(pos));
}

} // namespace

TIDPMsg ModuleStatusReply(TMasterMeasuring& store, const TIDPMsg& request)
{
    ++store.StatusRequests;
    store.PolledModules.clear();
    // From protocol number 602 on, each record is id and status in 4 bytes; before that it is 8
    // bytes, with a filler long. Two ids give 8 or 16 bytes. Modules without a set status report
    // 64.
    const uint16_t recordSize = store.Protocol.GetNumber() >= 602 ? 4 : 8;
    TIDPMsg reply(cmdModuleStatus);
    uint16_t pos = 0;
    for (uint16_t at = 0; at + 2 <= request.GetDataLength(); at += 2, pos += recordSize) {
        const uint16_t id = request.GetWord(at);
        store.PolledModules.push_back(id);
        const auto status = store.ModuleStatuses.find(id);
        reply.SetWord(pos, id);
        reply.SetWord(pos + 2, status == store.ModuleStatuses.end() ? 64 : status->second);
        if (recordSize == 8)
            reply.SetLongInt(pos + 4, 0x5A5A5A5A);
    }
    return reply;
}

int32_t TValueSource::ValueAt(uint32_t cycle) const
{
    switch (Shape) {
    case TValueShape::Constant:
        return Low;
    case TValueShape::Ramp: {
        // Span is at least 1, and the value wraps past High: Low 0, High 25600 and Step 224 at
        // cycle 200 give 44800 % 25601 = 19199.
        const int64_t span = std::max<int64_t>(int64_t(High) - Low, 1);
        return static_cast<int32_t>(Low + (int64_t(cycle) * Step) % (span + 1));
    }
    case TValueShape::Square:
        // Period cycles at Low, then Period cycles at High; a Period of 0 counts as 1.
        return (cycle / std::max<uint32_t>(Period, 1)) % 2 == 0 ? Low : High;
    }
    return Low;
}

TIDPMsg MeasValuesFrame(TMasterMeasuring& store, const TIDPMsg& request, int cycle)
{
    TIDPMsg frame(cmdMeasValues);
    const uint32_t stamp = store.StartCycle + static_cast<uint32_t>(cycle);
    frame.SetLongInt(0, static_cast<int32_t>(stamp));
    // An end frame carries only the 4-byte stamp and takes precedence over every other fault on
    // this frame.
    if (store.EndFrames > 0) {
        --store.EndFrames;
        return frame;
    }
    std::vector<int32_t> ids;
    for (uint16_t pos = 8; pos + 4 <= request.GetDataLength(); pos += 4)
        ids.push_back(request.GetLongInt(pos));
    if (store.WrongCountFrames > 0 && !ids.empty()) {
        --store.WrongCountFrames;
        ids.pop_back();
    }
    if (store.UnknownIdFrames > 0 && !ids.empty()) {
        --store.UnknownIdFrames;
        ids.front() = UnknownChannelId;
    }
    // Each record is 10 bytes: id, the value divided by 256 and clamped to 16 bits, its low 24
    // bits, then status. A value of 19199 gives 74 and the bytes FF 4A 00.
    frame.SetWord(4, static_cast<uint16_t>(ids.size()));
    uint16_t pos = 6;
    for (int32_t id : ids) {
        const auto source = store.Sources.find(id);
        const TValueSource& value = source == store.Sources.end() ? store.DefaultSource : source->second;
        const int32_t measured = value.ValueAt(stamp);
        frame.SetLongInt(pos, id);
        frame.SetSmallInt(pos + 4, static_cast<int16_t>(std::clamp(measured / 256, -32768, 32767)));
        frame.SetByte(pos + 6, static_cast<uint8_t>(measured));
        frame.SetByte(pos + 7, static_cast<uint8_t>(measured >> 8));
        frame.SetByte(pos + 8, static_cast<uint8_t>(measured >> 16));
        frame.SetByte(pos + 9, value.Status);
        pos += 10;
    }
    const uint16_t viewFlag = request.GetDataLength() >= 2 ? request.GetWord(0) : 0;
    const int32_t objectId = request.GetDataLength() >= 8 ? request.GetLongInt(4) : 0;
    const auto lists = store.ObjectValues.find(objectId);
    // With a non-zero view flag and a known object id, the block is a 1, the request's state word
    // and the id, then each list as a count followed by 6-byte items. Otherwise it is 8 zero
    // bytes.
    if (viewFlag != 0 && lists != store.ObjectValues.end()) {
        frame.SetWord(pos, 1);
        frame.SetWord(pos + 2, request.GetWord(2));
        frame.SetLongInt(pos + 4, objectId);
        pos += 8;
        for (const auto& list : lists->second) {
            frame.SetWord(pos, static_cast<uint16_t>(list.size()));
            pos += 2;
            for (const auto& [itemValue, itemStatus] : list) {
                frame.SetLongInt(pos, itemValue);
                frame.SetByte(pos + 4, itemStatus);
                frame.SetByte(pos + 5, 0);
                pos += 6;
            }
        }
    } else {
        frame.SetWord(pos, 0);
        frame.SetWord(pos + 2, 0);
        frame.SetLongInt(pos + 4, 0);
    }
    if (store.ShortFrames > 0) {
        --store.ShortFrames;
        // Only shortens: a frame no longer than ShortLength keeps its length.
        frame.SetDataLength(std::min(frame.GetDataLength(), store.ShortLength));
    }
    return frame;
}

void TeachMeasuring(TMasterEmulator& emulator, TMasterMeasuring& store)
{
    // Captures the store by reference, so the caller keeps it alive. Returning nothing for the
    // channel request lets the emulator answer it.
    emulator.AddHandler([&store](const TIDPMsg& request) -> std::optional<TIDPMsg> {
        if (request.GetCommand() == cmdGetModuleStatus)
            return ModuleStatusReply(store, request);
        if (request.GetCommand() == cmdGetMeasValues)
            ParseChannelRequest(store, request); // the emulator acknowledges and streams
        return std::nullopt;
    });
    emulator.SetStreamSource(
        [&store](const TIDPMsg& request, int cycle) { return MeasValuesFrame(store, request, cycle); });
}

} // namespace vexa::test
