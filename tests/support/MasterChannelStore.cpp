/*
 * Keeps one master's channel data for the emulator. TeachChannelCommands installs a handler that
 * passes each request to Answer. Answer stores cmdChannel, cmdChannelFunction and cmdAdjustables
 * data in the caller's TMasterChannelStore, and answers the three get requests from it. The get
 * requests carry the channel id after a 16-byte code transform, which the code check taught
 * earlier has already judged. Any other command returns std::nullopt and goes on to the later
 * handlers.
 */
#include "MasterChannelStore.h"

#include "MasterReplies.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <optional>

namespace vexa::test {

namespace {

constexpr uint16_t ChannelMsgHead = 56;      // id and two 26-byte name slots
constexpr uint16_t FunctionMsgHead = 6;      // id and state word
constexpr uint16_t RequestIdPos = 16;        // after the code transform
constexpr uint16_t MaxStates = 8;
// Room for the adjustable values of every kind (the current outputs' 84 bytes).
constexpr uint16_t AdjustablesLength = 88;

// The stored channel, or null when the id is unknown or the channel has no cmdChannel data; an
// entry with empty data counts as missing.
TStoredChannel* Find(TMasterChannelStore& store, int32_t id)
{
    auto it = store.Channels.find(id);
    return it == store.Channels.end() || it->second.ChannelData.empty() ? nullptr : &it->second;
}

std::optional<TIDPMsg> Answer(TMasterChannelStore& store, const TIDPMsg& request)
{
    const uint16_t length = request.GetDataLength();
    switch (request.GetCommand()) {
    case cmdChannel: {
        if (length < ChannelMsgHead)
            return Refusal(peInvalidData);
        // operator[] creates the entry for a new id and overwrites the data of a known one.
        TStoredChannel& channel = store.Channels[request.GetLongInt(0)];
        channel.ChannelData = DataOf(request);
        // A channel sent anew starts without the functions of its former self.
        channel.FunctionData.clear();
        ++store.ChannelsReceived;
        return TIDPMsg(cmdAck);
    }
    case cmdChannelFunction: {
        if (length < FunctionMsgHead)
            return Refusal(peInvalidData);
        const uint16_t state = request.GetWord(4);
        // The state word must be 1 to 8: 0 or 9 is refused as invalid data.
        if (state < 1 || state > MaxStates)
            return Refusal(peInvalidData);
        // Functions and adjustable values are accepted only for a channel already sent.
        TStoredChannel* channel = Find(store, request.GetLongInt(0));
        if (!channel)
            return Refusal(peInvalidChannel);
        channel->FunctionData[state] = DataOf(request);
        ++store.FunctionsReceived;
        return TIDPMsg(cmdAck);
    }
    case cmdAdjustables: {
        if (length < 4)
            return Refusal(peInvalidData);
        TStoredChannel* channel = Find(store, request.GetLongInt(0));
        if (!channel)
            return Refusal(peInvalidChannel);
        channel->AdjustablesData = DataOf(request);
        ++store.AdjustablesReceived;
        return TIDPMsg(cmdAck);
    }
    case cmdGetChannel: {
        if (length < RequestIdPos + 4)
            return Refusal(peInvalidData);
        const TStoredChannel* channel = Find(store, request.GetLongInt(RequestIdPos));
        if (!channel)
            return Refusal(peInvalidChannel);
        return TIDPMsg::CreateWithData(cmdChannel, channel->ChannelData);
    }
    case cmdGetChannelFunction: {
        // The channel id is at offsets 16-19 and the state word at offsets 20-21.
        if (length < RequestIdPos + 6)
            return Refusal(peInvalidData);
        const TStoredChannel* channel = Find(store, request.GetLongInt(RequestIdPos));
        if (!channel)
            return Refusal(peInvalidChannel);
        auto it = channel->FunctionData.find(request.GetWord(RequestIdPos + 4));
        // A state never sent for a known channel is also refused as an invalid channel.
        if (it == channel->FunctionData.end())
            return Refusal(peInvalidChannel);
        return TIDPMsg::CreateWithData(cmdChannelFunction, it->second);
    }
    case cmdGetAdjustables: {
        if (length < RequestIdPos + 4)
            return Refusal(peInvalidData);
        const int32_t id = request.GetLongInt(RequestIdPos);
        const TStoredChannel* channel = Find(store, id);
        if (!channel)
            return Refusal(peInvalidChannel);
        if (!channel->AdjustablesData.empty())
            return TIDPMsg::CreateWithData(cmdAdjustables, channel->AdjustablesData);
        // Reply with the channel id in data bytes 0-3 and a data length of 88.
        TIDPMsg zeros(cmdAdjustables);
        zeros.SetLongInt(0, id);
        zeros.SetDataLength(AdjustablesLength);
        return zeros;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void TeachChannelCommands(TMasterEmulator& emulator, TMasterChannelStore& store)
{
    // The handler keeps a reference to store, so store must outlive the emulator's use of it.
    emulator.AddHandler([&store](const TIDPMsg& request) { return Answer(store, request); });
}

} // namespace vexa::test
