/*
 * Stands in for a master device toward the IDP protocol layer and answers every request from the
 * open handheld database rather than over a link, since the base class gets a TUnusedLinkPort.
 * Queries are answered from header_, from the module and channel caches and from records read by
 * index. Messages sent toward the master are appended as records at nextRecordIndex_ and counted
 * into header_, which CloseHandheldApp(true, ...) writes back as record 0. OpenHandheldApp or
 * CreateHandheldApp must run first, because both set the database handle and CreateHandheldApp
 * sets the first free record index. Layout errors end a request by throwing through Damaged.
 */
#include "conduit/CondComInterface.h"

#include "conduit/RecordTexts.h"
#include "conduit/UnusedLinkPort.h"

#include "link/CommProgress.h"
#include "link/IdentifyMaster.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/ModuleTypes.h"
#include "model/ProtocolErrors.h"
#include "platform/handheld/HotSyncLog.h"
#include "platform/handheld/SyncManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vexa {

namespace {

// A message that the handheld program records and no master answers.
constexpr uint16_t cmdRecorded1234 = 1234;
// The system-software version the handheld reports: 3.64.
constexpr uint8_t HandheldSoftwareMajor = 3;
constexpr uint8_t HandheldSoftwareMinor = 64;
// The request asking for the next block of the log.
constexpr uint8_t NextLogBlock = 1;
// Protocol number from which the first log reply is the log header.
constexpr unsigned LogHeaderProtocol = 603;
// The length of the short application info, and where each form keeps the
// default-language byte that becomes the header's flag byte.
constexpr uint16_t ShortApplInfoLength = 120;
// NoteStored picks the offset by length: exactly 120 bytes uses 118, and any other length uses
// 374.
constexpr uint16_t ShortFlagAt = 118;
constexpr uint16_t FullFlagAt = 374;
// A module-information entry.
constexpr size_t ModuleInfoEntrySize = 12;
// Where a VIN channel record keeps its adjustable value.
constexpr size_t VinValueAt = 76;

// A cmdError reply carrying the code as its first data byte.
TIDPMsg HandheldErrorReply(uint8_t code)
{
    TIDPMsg reply(cmdError);
    reply.SetByte(0, code);
    return reply;
}

// Works on a copy, so the cached record keeps its ANSI texts while the reply carries them
// converted to OEM.
TIDPMsg ReplyWith(uint16_t command, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> oem = data;
    RecordTextsToOem(command, oem);
    return TIDPMsg::CreateWithData(command, oem);
}

// The request's bytes at requestAt equal the record's first bytes.
bool Matches(const TIDPMsg& request, uint16_t requestAt, const THandheldRecord& record, size_t bytes)
{
    // Both length checks keep std::equal inside both buffers; with requestAt 16 and 4 bytes, the
    // request needs at least 20 data bytes.
    if (size_t(request.GetDataLength()) < requestAt + bytes || record.Data.size() < bytes)
        return false;
    return std::equal(record.Data.begin(), record.Data.begin() + static_cast<ptrdiff_t>(bytes),
                      request.Data().begin() + requestAt);
}

} // namespace

// The link port is never used, because every request is answered by AnswerRequest.
TCondComInterface::TCondComInterface(QSettings& settings, TCommProgress& progress)
    : TComInterface(std::make_unique<TUnusedLinkPort>(), settings, true), progress_(progress)
{
}

// Closes without rewriting the header, so counts gathered by NoteStored are kept only through
// CloseHandheldApp(true, ...).
TCondComInterface::~TCondComInterface()
{
    if (dbOpen_)
        SyncCloseDB(dbHandle_);
}

// Timeout and flags are ignored. The reply lives in reply_, so the pointer stays valid only until
// the next request. Returns nullptr for a stored message and for a failed record read.
const TIDPMsg* TCondComInterface::SendAndWait(const TIDPMsg& msg, uint32_t, bool)
{
    std::optional<TIDPMsg> reply = AnswerRequest(msg);
    if (!reply)
        return nullptr;
    reply_ = *reply;
    return &reply_;
}

// A request that was stored and has no reply is acknowledged. Without a reply and without a store,
// it raises the no-response error. stored_ is reset by each AnswerRequest, so it reflects only
// this request.
const TIDPMsg& TCondComInterface::SendAndWaitOrRaise(const TIDPMsg& msg, int32_t, uint32_t, bool)
{
    std::optional<TIDPMsg> reply = AnswerRequest(msg);
    if (reply)
        reply_ = *reply;
    else if (stored_)
        reply_ = TIDPMsg(cmdAck);
    else
        throw ECommError(ProtocolErrorText(peNoResponse));
    return reply_;
}

// Yields to the sync manager once per request, then dispatches on the command. Queries read the
// database; messages in the master's direction are stored and counted.
std::optional<TIDPMsg> TCondComInterface::AnswerRequest(const TIDPMsg& msg)
{
    SyncYieldCycles(1);
    stored_ = false;
    const uint16_t command = msg.GetCommand();
    switch (command) {
    case cmdIdentify:
        return AnswerIdentify();
    case cmdGetApplInfo:
        return AnswerApplInfo();
    case cmdGetModuleInfo:
        return AnswerModuleInfo(msg);
    case cmdSetClock:
    case cmdControl:
        return TIDPMsg(cmdAck);
    case cmdGetModuleList:
        // An empty cache is refilled on each list request; without an open database the list stays
        // empty.
        if (moduleCache_.empty())
            FillCaches();
        // A module is identified by its first 2 data bytes and a channel by its first 4.
        return AnswerList(cmdModuleList, moduleCache_, cmdModule, 2);
    case cmdGetChannelList:
        if (channelCache_.empty())
            FillCaches();
        return AnswerList(cmdChannelList, channelCache_, cmdChannel, 4);
    case cmdGetChannel:
        // Each lookup compares the id carried at request offset 16 with the leading bytes of a
        // cached record of the reply's command.
        return AnswerMatch(msg, channelCache_, cmdChannel, 16, 4);
    case cmdGetModule:
        return AnswerMatch(msg, moduleCache_, cmdModule, 16, 2);
    case cmdGetChannelFunction:
        return AnswerMatch(msg, channelCache_, cmdChannelFunction, 16, 6);
    case cmdGetFmiTexts:
        return AnswerMatch(msg, moduleCache_, cmdFmiTexts, 16, 4);
    case cmdGetLog:
        return AnswerLog(msg);
    case cmdGetAdjustables:
        return AnswerAdjustables(msg);
    case cmdGetValue:
        return AnswerValue(msg);
    // These are written as records and counted. With no reply, SendAndWaitOrRaise acknowledges
    // them because stored_ is set.
    case cmdApplInfo:
    case cmdApplInfoShort:
    case cmdModule:
    case cmdFmiTexts:
    case cmdAdjustables:
    case cmdChannel:
    case cmdChannelFunction:
        StoreMessage(msg);
        NoteStored(command, msg);
        return std::nullopt;
    case cmdSetValue:
        StoreMessage(msg);
        NoteStored(command, msg);
        return TIDPMsg(cmdAck);
    // Kept in the database and not counted into the header; the sender still gets the unsupported
    // error.
    case cmdRecorded1234:
        StoreMessage(msg);
        return HandheldErrorReply(UnsupportedErrorCode);
    default:
        LogAddEntry("* UnSupported: " + std::to_string(command), slText, false);
        return HandheldErrorReply(UnsupportedErrorCode);
    }
}

// Builds the same layout that ReadMessageRecord parses: a big-endian command word, a big-endian
// length word and then the data, whose texts are converted to ANSI in place. It then writes the
// record at nextRecordIndex_. A failed write throws and leaves the index where it was. Returns 0
// whenever it returns.
int32_t TCondComInterface::StoreMessage(const TIDPMsg& msg)
{
    const uint16_t length = msg.GetDataLength();
    buffer_[0] = static_cast<uint8_t>(msg.GetCommand() >> 8);
    buffer_[1] = static_cast<uint8_t>(msg.GetCommand());
    buffer_[2] = static_cast<uint8_t>(length >> 8);
    buffer_[3] = static_cast<uint8_t>(length);
    std::copy(msg.Data().begin(), msg.Data().end(), buffer_.begin() + RecordHeaderSize);
    RecordTextsToAnsi(msg.GetCommand(), std::span<uint8_t>(buffer_.data() + RecordHeaderSize, length));
    if (const int32_t rc = WriteRecord(nextRecordIndex_, static_cast<uint32_t>(RecordHeaderSize + length)))
        throw Exception("failed write rec: ", rc);
    ++nextRecordIndex_;
    stored_ = true;
    return 0;
}

// Runs after StoreMessage has advanced nextRecordIndex_, so each position it records is the index
// of the next record. Example: application info stored at record 1 sets the module section to
// start at 2. Each module or FMI record moves the channel-section index just past itself, and each
// channel-section record moves both end words, where AnswerLog starts the log. The module counters
// are single bytes and wrap after 255.
void TCondComInterface::NoteStored(uint16_t command, const TIDPMsg& msg)
{
    auto increment = [this](size_t at) { header_.SetWord(at, static_cast<uint16_t>(header_.Word(at) + 1)); };
    switch (command) {
    case cmdApplInfo:
    case cmdApplInfoShort: {
        const uint16_t length = msg.GetDataLength();
        const uint16_t flagAt = length == ShortApplInfoLength ? ShortFlagAt : FullFlagAt;
        // A 120-byte message reads byte 118. A 300-byte message is too short for offset 374, so
        // the flag becomes 0.
        header_.SetByte(hah::ApplInfoFlag, length > flagAt ? msg.GetByte(flagAt) : 0);
        header_.SetWord(hah::ModuleSectionIndex, nextRecordIndex_);
        break;
    }
    case cmdModule:
        header_.SetByte(hah::ModuleRecordCount, static_cast<uint8_t>(header_.Byte(hah::ModuleRecordCount) + 1));
        [[fallthrough]];
    case cmdFmiTexts:
        header_.SetByte(hah::ModuleSectionCount, static_cast<uint8_t>(header_.Byte(hah::ModuleSectionCount) + 1));
        header_.SetWord(hah::ChannelSectionIndex, nextRecordIndex_);
        header_.SetWord(hah::ModuleInfoIndex, nextRecordIndex_);
        break;
    case cmdChannel:
        increment(hah::ChannelRecordCount);
        [[fallthrough]];
    case cmdAdjustables:
    case cmdChannelFunction:
    case cmdSetValue:
        increment(hah::ChannelSectionCount);
        header_.SetWord(hah::ChannelSectionEnd, nextRecordIndex_);
        header_.SetWord(hah::ChannelSectionEnd2, nextRecordIndex_);
        break;
    default:
        break;
    }
}

// The OS id comes from the identified master type when known; otherwise from the first cached
// module record whose type byte names a master; otherwise it stays HandheldOsId. The reply carries
// the header's protocol version, the OS id, software version 3.64 and applicationPresent_.
TIDPMsg TCondComInterface::AnswerIdentify()
{
    uint16_t osId = HandheldOsId;
    if (MasterIndex != UnknownMasterType) {
        // A known index at or above ModuleTypeCount keeps HandheldOsId.
        if (MasterIndex < ModuleTypeCount)
            osId = static_cast<uint16_t>(ModuleTypeOsIds[MasterIndex]);
    } else {
        if (moduleCache_.empty())
            FillCaches();
        // A module record carries the module id little-endian: the number in
        // byte 0, the type in byte 1.
        const auto master = std::find_if(moduleCache_.begin(), moduleCache_.end(), [](const THandheldRecord& r) {
            return r.Command == cmdModule && r.Data.size() >= 2 && r.Data[1] < ModuleTypeCount
                && ModuleTypeIsMaster[r.Data[1]];
        });
        if (master != moduleCache_.end())
            osId = static_cast<uint16_t>(ModuleTypeOsIds[master->Data[1]]);
        else
            LogMissingMaster();
        masterMissing_ = master == moduleCache_.end();
    }
    TIDPMsg reply(cmdIdentifyReply);
    reply.SetByte(0, header_.Byte(hah::ProtocolMajor));
    reply.SetByte(1, header_.Byte(hah::ProtocolMinor));
    reply.SetWord(2, osId);
    reply.SetByte(4, HandheldSoftwareMajor);
    reply.SetByte(5, HandheldSoftwareMinor);
    reply.SetWord(6, applicationPresent_);
    return reply;
}

// The number logged is the header's module-section count, which also counts FMI text records, not
// the number of module records found.
void TCondComInterface::LogMissingMaster()
{
    std::string name = header_.FileName();
    if (name.empty())
        name = "<noname>";
    const bool anyModule = std::any_of(moduleCache_.begin(), moduleCache_.end(),
                                       [](const THandheldRecord& r) { return r.Command == cmdModule; });
    std::string line = "  *" + name;
    if (anyModule) {
        char text[96];
        std::snprintf(text, sizeof text, ": %d module record(s) found, but no master; possibly corrupt file! ",
                      int(header_.Byte(hah::ModuleSectionCount)));
        line += text;
    } else {
        line += ": No module(s) found; possibly corrupt file!";
    }
    LogAddEntry(line, slText, false);
}

// Record 1 holds the application information, the first message stored after the header. An open
// database with no record beyond the header counts as damaged.
std::optional<TIDPMsg> TCondComInterface::AnswerApplInfo()
{
    if (dbOpen_ && RecordCount() <= 1)
        Damaged(1, "the database holds no application information");
    const std::optional<THandheldRecord> record = ReadMessageRecord(1);
    if (!record)
        return std::nullopt;
    return ReplyWith(record->Command, record->Data);
}

// Each two request bytes form a module id, and an odd trailing byte is ignored. The record holds
// 12-byte entries whose first two bytes are the id. For each requested id, the first entry that
// matches is passed to SetData. A failed read yields the reply with no entry set.
TIDPMsg TCondComInterface::AnswerModuleInfo(const TIDPMsg& msg)
{
    if (header_.Byte(hah::ModuleInfoPresent) == 0)
        return HandheldErrorReply(NoModuleInfoErrorCode);
    TIDPMsg reply(cmdModuleInfo);
    const uint16_t index = header_.Word(hah::ModuleInfoIndex);
    if (index >= RecordCount())
        Damaged(index, "the module information lies past the end of the database");
    const std::optional<THandheldRecord> record = ReadMessageRecord(index);
    if (!record)
        return reply;
    const std::vector<uint8_t>& entries = record->Data;
    for (uint16_t at = 0; at + 1 < msg.GetDataLength(); at += 2) {
        for (size_t e = 0; e + ModuleInfoEntrySize <= entries.size(); e += ModuleInfoEntrySize) {
            if (entries[e] == msg.Data()[at] && entries[e + 1] == msg.Data()[at + 1]) {
                reply.SetData(static_cast<uint16_t>(ModuleInfoEntrySize), entries.data() + e);
                break;
            }
        }
    }
    return reply;
}

// Concatenates the id bytes of every record of 'command' that has at least idBytes of data. Once
// the next id would take the list past MaxDataLength, it and every later id are left out.
TIDPMsg TCondComInterface::AnswerList(uint16_t replyCommand, const std::vector<THandheldRecord>& cache,
                                      uint16_t command, size_t idBytes)
{
    std::vector<uint8_t> list;
    for (const THandheldRecord& record : cache)
        if (record.Command == command && record.Data.size() >= idBytes && list.size() + idBytes <= MaxDataLength)
            list.insert(list.end(), record.Data.begin(), record.Data.begin() + static_cast<ptrdiff_t>(idBytes));
    return TIDPMsg::CreateWithData(replyCommand, list);
}

// The first matching record answers the request; with no match the reply has the command and no
// data.
TIDPMsg TCondComInterface::AnswerMatch(const TIDPMsg& msg, const std::vector<THandheldRecord>& cache,
                                       uint16_t command, uint16_t requestAt, size_t bytes)
{
    for (const THandheldRecord& record : cache)
        if (record.Command == command && Matches(msg, requestAt, record, bytes))
            return ReplyWith(command, record.Data);
    return TIDPMsg(command);
}

// Log records follow the channel section. A request for anything other than the next block
// restarts at the lower of the two section-end words. With protocol 603 or later that first record
// must be the log header. Each next-block request moves one record on, and replies are empty past
// the end or with neither log present.
std::optional<TIDPMsg> TCondComInterface::AnswerLog(const TIDPMsg& msg)
{
    if (header_.Byte(hah::ErrorLogPresent) == 0 && header_.Byte(hah::EventLogPresent) == 0)
        return TIDPMsg(cmdLogRecords);
    // The block word follows the code; a request without the code carries it first.
    const uint16_t length = msg.GetDataLength();
    // Example: a 20-byte request takes byte 16, a 3-byte request takes byte 0, and an empty one
    // counts as block 0, the restart.
    const uint8_t block = length > 16 ? msg.GetByte(16) : length > 0 ? msg.GetByte(0) : 0;
    if (block == NextLogBlock) {
        ++logRecordIndex_;
        const uint16_t count = RecordCount();
        if (logRecordIndex_ >= count)
            return TIDPMsg(cmdLogRecords);
        const std::optional<THandheldRecord> record = ReadMessageRecord(logRecordIndex_);
        if (record && record->Command == cmdLogRecords)
            return ReplyWith(cmdLogRecords, record->Data);
        return TIDPMsg(cmdLogRecords);
    }
    logRecordIndex_ = std::min(header_.Word(hah::ChannelSectionEnd), header_.Word(hah::ChannelSectionEnd2));
    if (logRecordIndex_ >= RecordCount())
        Damaged(logRecordIndex_, "the log begins past the end of the database");
    const std::optional<THandheldRecord> record = ReadMessageRecord(logRecordIndex_);
    if (!record)
        return std::nullopt;
    if (header_.ProtocolNumber() >= LogHeaderProtocol) {
        if (record->Command == cmdLogHeader)
            return ReplyWith(cmdLogHeader, record->Data);
        // No header: this record is the first one of the next request.
        --logRecordIndex_;
        return TIDPMsg(cmdLogHeader);
    }
    if (record->Command == cmdLogRecords)
        return ReplyWith(cmdLogRecords, record->Data);
    return TIDPMsg(cmdLogRecords);
}

// Every cached record with the request's 4-byte channel id is visited. An adjustables record
// answers at once. A channel record builds a reply and lets the loop go on, so a later adjustables
// record of that channel still wins. Reading Data[3] stays in range because Matches required 4
// data bytes.
TIDPMsg TCondComInterface::AnswerAdjustables(const TIDPMsg& msg)
{
    TIDPMsg reply(cmdAdjustables);
    for (const THandheldRecord& record : channelCache_) {
        if (!Matches(msg, 16, record, 4))
            continue;
        if (record.Command == cmdAdjustables)
            return ReplyWith(cmdAdjustables, record.Data);
        if (record.Command == cmdChannel) {
            // The channel id, and for a voltage input its adjustable value; a
            // later adjustables record of the channel replaces this.
            std::vector<uint8_t> data(record.Data.begin(), record.Data.begin() + 4);
            if (record.Data[3] == 0 && record.Data.size() >= VinValueAt + 4)
                data.insert(data.end(), record.Data.begin() + VinValueAt, record.Data.begin() + VinValueAt + 4);
            reply = TIDPMsg::CreateWithData(cmdAdjustables, data);
        }
    }
    return reply;
}

// Finds a stored set-value record whose bytes 16 to 19 equal request bytes 8 to 11. Record bytes
// 16 to 19 go to reply bytes 6 to 9, bytes 21 and 22 to 10 and 11, and bytes 20 to 23 to 12 to 15.
// Records shorter than 24 bytes and requests shorter than 12 bytes never match.
TIDPMsg TCondComInterface::AnswerValue(const TIDPMsg& msg)
{
    for (const THandheldRecord& record : channelCache_) {
        if (record.Command != cmdSetValue || record.Data.size() < 24 || msg.GetDataLength() < 12)
            continue;
        if (!std::equal(record.Data.begin() + 16, record.Data.begin() + 20, msg.Data().begin() + 8))
            continue;
        TIDPMsg reply(cmdMeasValues);
        reply.SetDataLength(18);
        reply.SetWord(4, 1);
        for (uint16_t i = 0; i < 4; ++i)
            reply.SetByte(static_cast<uint16_t>(6 + i), record.Data[16 + i]);
        // The integer part of the value as the master sends it: the value in
        // 1/256 units shifted by eight bits, little-endian.
        reply.SetByte(10, record.Data[21]);
        // Example: record bytes 20 to 23 of 0x80 0x34 0x12 0x00 put 0x34 0x12 into reply bytes 10
        // and 11.
        reply.SetByte(11, record.Data[22]);
        for (uint16_t i = 0; i < 4; ++i)
            reply.SetByte(static_cast<uint16_t>(12 + i), record.Data[20 + i]);
        return reply;
    }
    return TIDPMsg(cmdMeasValues);
}

// Never returns. Callers go on past each check only because a failed check throws; the message
// names the database and the record index.
void TCondComInterface::Damaged(uint16_t index, const std::string& reason) const
{
    throw Exception("Damaged handheld database " + dbName_ + ", record " + std::to_string(index) + ": " + reason);
}

} // namespace vexa
