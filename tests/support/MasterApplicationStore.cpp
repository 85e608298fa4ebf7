/*
 * Answers the application-level requests of a send for the master emulator, reading and writing a
 * TMasterApplicationStore that the caller owns. TeachApplicationCommands installs one handler that
 * passes each request to Answer. Answer switches on the command, checks the data length, records
 * what was sent and returns a reply, or std::nullopt so that later handlers or the emulator's
 * built-in answers take the request. cmdModule and cmdChannel are recorded but never answered
 * here, so the module and channel stores taught after this one still see them.
 */
#include "MasterApplicationStore.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <algorithm>
#include <optional>

namespace vexa::test {

namespace {

// The control sub-command that starts a send: when it arrives, the module and channel id lists are
// emptied.
constexpr uint16_t InitiateControl = 2;
// Smallest data length accepted for each request, and the data lengths of the two value replies; a
// shorter request is refused with "Invalid data".
constexpr uint16_t ApplInfoLength = 376;
constexpr uint16_t ApplInfoShortLength = 120;
constexpr uint16_t SetValueLength = 24;
constexpr uint16_t GetValueLength = 12;
constexpr uint16_t GetValueReplyLength = 16;
constexpr uint16_t GetValueOldLength = 10;
constexpr uint16_t GetValueOldReplyLength = 14;

// An error reply that carries the protocol error code in its first word.
TIDPMsg Refusal(uint16_t code)
{
    TIDPMsg error(cmdError);
    error.SetWord(0, code);
    return error;
}

// Appends id only when it is not yet in the list, so a module or channel sent twice keeps its
// first position.
template <typename T> void Remember(std::vector<T>& ids, T id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

uint8_t StatusOf(const TMasterApplicationStore& store, int32_t channelId)
{
    auto status = store.Statuses.find(channelId);
    return status == store.Statuses.end() ? 0 : status->second;
}

TIDPMsg IdList(uint16_t command, const std::vector<uint8_t>& bytes) { return TIDPMsg::CreateWithData(command, bytes); }

// The reply to request, or std::nullopt when this store leaves it to the other handlers.
std::optional<TIDPMsg> Answer(TMasterApplicationStore& store, const TIDPMsg& request)
{
    const uint16_t length = request.GetDataLength();
    switch (request.GetCommand()) {
    case cmdControl: {
        if (length < 2)
            return Refusal(peInvalidData);
        const uint16_t sub = request.GetWord(0);
        store.Controls.push_back(sub);
        if (sub == InitiateControl) {
            store.ModuleIds.clear();
            store.ChannelIds.clear();
        }
        return TIDPMsg(cmdAck);
    }
    case cmdApplInfo:
    case cmdApplInfoShort: {
        const bool full = request.GetCommand() == cmdApplInfo;
        if (length < (full ? ApplInfoLength : ApplInfoShortLength))
            return Refusal(peInvalidData);
        store.ApplInfoCommand = request.GetCommand();
        store.ApplInfoData.assign(request.Data().begin(), request.Data().end());
        return TIDPMsg(cmdAck);
    }
    case cmdGetApplInfo:
        // Before any application info has been received, the request is left to the other
        // handlers.
        if (store.ApplInfoCommand == 0)
            return std::nullopt;
        return TIDPMsg::CreateWithData(store.ApplInfoCommand, store.ApplInfoData);
    case cmdModule:
        // The id is kept, but no reply is returned, so the message goes on to the stores taught
        // after this one.
        if (length >= 2)
            Remember(store.ModuleIds, request.GetWord(0));
        return std::nullopt;
    case cmdChannel:
        if (length >= 4)
            Remember(store.ChannelIds, request.GetLongInt(0));
        return std::nullopt;
    case cmdGetModuleList: {
        if (store.ModuleIds.empty())
            return std::nullopt;
        std::vector<uint8_t> bytes;
        // Each 16-bit id is written low byte first: id 0x0102 gives bytes 02 01.
        for (uint16_t id : store.ModuleIds) {
            bytes.push_back(uint8_t(id));
            bytes.push_back(uint8_t(id >> 8));
        }
        return IdList(cmdModuleList, bytes);
    }
    case cmdGetChannelList: {
        if (store.ChannelIds.empty())
            return std::nullopt;
        std::vector<uint8_t> bytes;
        // Each 32-bit id is written as four bytes, low byte first: id -1 gives FF FF FF FF.
        for (int32_t id : store.ChannelIds)
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(uint8_t(uint32_t(id) >> shift));
        return IdList(cmdChannelList, bytes);
    }
    case cmdSetValue:
        if (length < SetValueLength)
            return Refusal(peInvalidData);
        // The channel id is at data offset 16 and the value at offset 20.
        store.Values[request.GetLongInt(16)] = request.GetLongInt(20);
        return TIDPMsg(cmdAck);
    case cmdGetValue: {
        if (length < GetValueLength)
            return Refusal(peInvalidData);
        auto value = store.Values.find(request.GetLongInt(8));
        // A master that knows the request refuses a channel without a stored value.
        if (value == store.Values.end())
            return Refusal(peInvalidChannel);
        // Data bytes 10-11 hold the value shifted right by 8 (its whole part), bytes 12-14 hold
        // the low three bytes of the stored value, and byte 15 holds the status. For value 0x1234,
        // the word at 10 is 0x12 and bytes 12-14 are 34 12 00.
        TIDPMsg reply(cmdMeasValues);
        reply.SetDataLength(GetValueReplyLength);
        reply.SetSmallInt(10, int16_t(value->second >> 8));
        for (uint16_t i = 0; i < 3; ++i)
            reply.SetByte(uint16_t(12 + i), uint8_t(uint32_t(value->second) >> (8 * i)));
        reply.SetByte(15, StatusOf(store, value->first));
        return reply;
    }
    case cmdGetValueOld: {
        if (length < GetValueOldLength)
            return Refusal(peInvalidData);
        // The older request carries the channel id at offset 6; its reply holds only the three
        // value bytes at 10-12 and the status at 13.
        auto value = store.Values.find(request.GetLongInt(6));
        if (value == store.Values.end())
            return Refusal(peInvalidChannel);
        TIDPMsg reply(cmdValueOld);
        reply.SetDataLength(GetValueOldReplyLength);
        for (uint16_t i = 0; i < 3; ++i)
            reply.SetByte(uint16_t(10 + i), uint8_t(uint32_t(value->second) >> (8 * i)));
        reply.SetByte(13, StatusOf(store, value->first));
        return reply;
    }
    case cmdSetClock:
        // A master without a clock refuses the request as an invalid form.
        if (!store.HasClock)
            return Refusal(peInvalidForm);
        ++store.ClockSets;
        return TIDPMsg(cmdAck);
    default:
        return std::nullopt;
    }
}

} // namespace

void TeachApplicationCommands(TMasterEmulator& emulator, TMasterApplicationStore& store)
{
    // The handler keeps a reference to store, so store must outlive every request the emulator
    // passes to it.
    emulator.AddHandler([&store](const TIDPMsg& request) { return Answer(store, request); });
}

} // namespace vexa::test
