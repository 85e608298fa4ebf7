/*
 * Answers the get-log and clear-log requests from a store the test owns, through one handler that
 * passes every other command on. A cursor walks the error records and then the event records as
 * one list, and a get-log with selector 0 sets it back to the start. A clear records its request,
 * empties the chosen log and keeps who cleared it for the next header. The free helpers build
 * record bytes in the master's two layouts.
 */
#include "MasterLogStore.h"

#include "MasterReplies.h"

#include "model/IDPCommands.h"
#include "model/ProtocolErrors.h"

#include <memory>
#include <optional>

namespace vexa::test {

namespace {

// One cleared-by block is 40 bytes of id, 32 of label and 6 of date, so the event block starts
// right after the error block at this offset.
constexpr uint16_t HeaderBlock = 78;

void PutClearedBy(TIDPMsg& msg, uint16_t at, const TMasterClearedBy& by)
{
    // Longer texts are cut to their slot.
    for (size_t i = 0; i < by.Id.size() && i < 40; ++i)
        msg.SetByte(static_cast<uint16_t>(at + i), static_cast<uint8_t>(by.Id[i]));
    for (size_t i = 0; i < by.Label.size() && i < 32; ++i)
        msg.SetByte(static_cast<uint16_t>(at + 40 + i), static_cast<uint8_t>(by.Label[i]));
    for (size_t i = 0; i < 6; ++i)
        msg.SetByte(static_cast<uint16_t>(at + 72 + i), by.Date[i]);
}

TMasterClearedBy ClearedByOf(const TIDPMsg& request)
{
    TMasterClearedBy by;
    const auto data = request.Data();
    auto text = [&](size_t at, size_t slot) {
        std::string s;
        // Text ends at the first NUL or at the slot's end. Answer has already checked that the
        // data is at least 96 bytes long, so reads up to byte 93 stay inside it.
        for (size_t i = at; i < at + slot && data[i] != 0; ++i)
            s.push_back(static_cast<char>(data[i]));
        return s;
    };
    by.Id = text(16, 40);
    by.Label = text(56, 32);
    for (size_t i = 0; i < 6; ++i)
        by.Date[i] = data[88 + i];
    return by;
}

struct TLogCursor {
    size_t Next = 0;
};

TIDPMsg Records(TMasterLogStore& store, TLogCursor& cursor)
{
    TIDPMsg reply(cmdLogRecords);
    std::vector<uint8_t> data;
    const size_t total = store.Errors.size() + store.Events.size();
    // For example, with 3 errors, 2 events and 2 records per reply: e0 e1, then e2 v0, then v1,
    // then an empty reply once the cursor reaches 5.
    for (int n = 0; n < store.RecordsPerReply && cursor.Next < total; ++n, ++cursor.Next) {
        const auto& record = cursor.Next < store.Errors.size() ? store.Errors[cursor.Next]
                                                               : store.Events[cursor.Next - store.Errors.size()];
        data.insert(data.end(), record.begin(), record.end());
    }
    reply.SetData(data);
    return reply;
}

std::optional<TIDPMsg> Answer(TMasterLogStore& store, TLogCursor& cursor, const TIDPMsg& request)
{
    switch (request.GetCommand()) {
    case cmdGetLog: {
        const bool withCode = store.Protocol >= TVersion(4, 7);
        const uint16_t at = withCode ? 16 : 0;
        // A request too short to hold the selector is refused before it is counted in LogRequests.
        if (request.GetDataLength() < at + 2)
            return Refusal(peInvalidData);
        // The post-increment compares the count from before this request, so FailRequest 0 fails
        // the first counted request and -1 never matches.
        if (store.LogRequests++ == store.FailRequest)
            return Refusal(peInvalidData);
        if (request.GetWord(at) == 0) {
            cursor.Next = 0;
            // The header's extra records start at byte 156, after both blocks; the cursor does not
            // move for them.
            if (store.Protocol >= TVersion(6, 3)) {
                TIDPMsg header(cmdLogHeader);
                PutClearedBy(header, 0, store.ErrorClearedBy);
                PutClearedBy(header, HeaderBlock, store.EventClearedBy);
                for (const auto& record : store.FirstReplyRecords)
                    for (uint8_t b : record)
                        header.SetByte(header.GetDataLength(), b);
                return header;
            }
            // Below 6.03, the extra records, if there are any, take the place of the first batch.
            if (!store.FirstReplyRecords.empty()) {
                std::vector<uint8_t> data;
                for (const auto& record : store.FirstReplyRecords)
                    data.insert(data.end(), record.begin(), record.end());
                return TIDPMsg::CreateWithData(cmdLogRecords, data);
            }
        }
        return Records(store, cursor);
    }
    case cmdClearLog: {
        if (request.GetDataLength() < 96)
            return Refusal(peInvalidData);
        // Stored before the refusal and selector checks, so refused clears are recorded too.
        store.Clears.push_back(DataOf(request));
        if (store.RefuseClear != 0)
            return Refusal(store.RefuseClear);
        const uint16_t which = request.GetWord(94);
        if (which == 3) {
            store.Errors.clear();
            store.ErrorClearedBy = ClearedByOf(request);
        } else if (which == 2) {
            store.Events.clear();
            store.EventClearedBy = ClearedByOf(request);
        } else {
            return Refusal(peInvalidData);
        }
        return TIDPMsg(cmdAck);
    }
    default:
        return std::nullopt;
    }
}

std::vector<uint8_t> DateBytes(std::array<uint8_t, 6> ymdhms)
{
    // The order is reversed: second first, year offset last.
    return {ymdhms[5], ymdhms[4], ymdhms[3], ymdhms[2], ymdhms[1], ymdhms[0]};
}

void PutLong(std::vector<uint8_t>& bytes, uint32_t value)
{
    // Little-endian, low byte first.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

void TeachLogCommands(TMasterEmulator& emulator, TMasterLogStore& store)
{
    // Shared so that every copy of the handler keeps the same position; the store itself is
    // captured by reference.
    auto cursor = std::make_shared<TLogCursor>();
    emulator.AddHandler([&store, cursor](const TIDPMsg& request) { return Answer(store, *cursor, request); });
}

std::vector<uint8_t> LogRecordBytes(std::array<uint8_t, 6> ymdhms, uint32_t id, uint8_t kind, uint16_t value,
                                    uint8_t status)
{
    // Layout: date at 0–5, id at 6–9, kind at 10, zero at 11, value at 12–13 (low byte first),
    // zero at 14, status at 15.
    std::vector<uint8_t> bytes = DateBytes(ymdhms);
    PutLong(bytes, id);
    bytes.push_back(kind);
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(0);
    bytes.push_back(status);
    return bytes;
}

std::vector<uint8_t> OldLogRecordBytes(std::array<uint8_t, 6> ymdhms, uint32_t id, uint16_t status)
{
    std::vector<uint8_t> bytes = DateBytes(ymdhms);
    PutLong(bytes, id);
    // The status word goes low byte first at 10–11, for 12 bytes in all.
    bytes.push_back(static_cast<uint8_t>(status));
    bytes.push_back(static_cast<uint8_t>(status >> 8));
    return bytes;
}

} // namespace vexa::test
