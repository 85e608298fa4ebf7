/*
 * Builds and decodes the measuring messages on a TIDPMsg. Requests are written at fixed word and
 * long offsets. Every decoder checks an offset with Fits before it reads. DecodeMeasValues reads
 * the time stamp, the records and the 8-byte object header, and records where the variable
 * object-value lists begin. Those lists are walked later, one by one: ObjectValueListTypes gives
 * their order for a channel kind, and SkipObjectValueList or ReadObjectValueList moves a shared
 * position past each one.
 */
#include "tool/measuring/MeasureMessages.h"

#include "model/ApplInfo.h"
#include "model/BaseObject.h"
#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/Exceptions.h"
#include "model/IDPCommands.h"
#include "model/Module.h"
#include "model/ObjectList.h"

#include <array>

namespace vexa {

namespace {

constexpr uint16_t FourByteStatusVersion = 602;
constexpr uint16_t RequestIdsStart = 8;

constexpr std::array<uint8_t, 5> OutputLists{oltControllingPos, oltLimitingPos, oltLocking, oltControllingNeg,
                                             oltLimitingNeg};
constexpr std::array<uint8_t, 3> CounterLists{oltActivating, oltLocking, oltBlocking};
constexpr std::array<uint8_t, 3> DigitalLists{oltActivating, oltBlocking, oltLocking};
constexpr std::array<uint8_t, 1> AnaMathList{oltAnaMath};
constexpr std::array<uint8_t, 1> DigMathList{oltDigMath};

// The sum is taken in 32 bits, so a position near the 16-bit limit plus a size cannot wrap around
// and pass the check.
bool Fits(const TIDPMsg& msg, uint32_t pos, uint32_t size) { return pos + size <= msg.GetDataLength(); }

} // namespace

void FillModuleStatusRequest(TIDPMsg& msg, const TApplInfo& appl)
{
    msg.SetCommand(cmdGetModuleStatus);
    msg.SetDataLength(0);
    uint16_t pos = 0;
    for (const auto& module : appl.Modules()) {
        msg.SetWord(pos, module->GetId());
        pos += 2;
    }
}

uint16_t ModuleStatusRecordSize(const TVersion& idpVersion)
{
    return idpVersion.GetNumber() >= FourByteStatusVersion ? 4 : 8;
}

std::vector<TModuleStatusRecord> DecodeModuleStatus(const TIDPMsg& msg, const TVersion& idpVersion)
{
    const uint16_t size = ModuleStatusRecordSize(idpVersion);
    // Integer division drops a trailing partial record. For example, 10 data bytes with 4-byte
    // records give 2 records.
    std::vector<TModuleStatusRecord> records(msg.GetDataLength() / size);
    for (size_t i = 0; i < records.size(); ++i) {
        const auto pos = static_cast<uint16_t>(i * size);
        records[i].ModuleId = msg.GetWord(pos);
        // Only the module id word and the low byte of the next word are read; the rest of each
        // record is passed over.
        records[i].Status = static_cast<uint8_t>(msg.GetWord(pos + 2) & 0xFF);
    }
    return records;
}

std::string TooManyMeasuredText(size_t count)
{
    return "Too many channels are selected for measuring (" + std::to_string(count) + "). At most " +
           std::to_string(MaxMeasuredChannels) + " channels can be measured at a time.";
}

void FillChannelValuesRequest(TIDPMsg& msg, const TObjectValuesWanted& wanted, const std::vector<TChannel*>& channels)
{
    // The limit is checked before anything is written, so a thrown error leaves msg as it was.
    if (channels.size() > MaxMeasuredChannels)
        throw ECommError(TooManyMeasuredText(channels.size()));
    msg.SetCommand(cmdGetMeasValues);
    msg.SetDataLength(0);
    // The header is a flag word, the state word (index 2 is sent as 3) and the channel id, all
    // zero without View. The ids follow from offset 8, so 148 ids end at byte 600.
    msg.SetWord(0, wanted.View ? 1 : 0);
    msg.SetWord(2, wanted.View ? static_cast<uint16_t>(wanted.StateIndex + 1) : 0);
    msg.SetLongInt(4, wanted.View ? wanted.ChannelId : 0);
    uint16_t pos = RequestIdsStart;
    for (const TChannel* channel : channels) {
        msg.SetLongInt(pos, channel->GetId());
        pos += 4;
    }
}

// A stop notice carries at most the 4-byte time stamp, with no count or records.
bool EndsMeasuring(const TIDPMsg& msg) { return msg.GetDataLength() <= 4; }

TMeasValues DecodeMeasValues(const TIDPMsg& msg)
{
    TMeasValues values;
    // Shorter than the 6-byte header: only the time stamp is kept when present, and Count stays 0
    // with Complete false.
    if (!Fits(msg, 0, MeasRecordsStart)) {
        if (Fits(msg, 0, 4))
            values.TimeStamp = static_cast<uint32_t>(msg.GetLongInt(0));
        return values;
    }
    values.TimeStamp = static_cast<uint32_t>(msg.GetLongInt(0));
    values.Count = msg.GetWord(4);
    values.Records.reserve(values.Count);
    uint32_t pos = MeasRecordsStart;
    // Records are taken until the first one that does not wholly fit. For example, Count 3 with 25
    // data bytes: record 0 covers bytes 6 to 15, and record 1 would need byte 25, so only 1 record
    // is read.
    for (uint16_t i = 0; i < values.Count && Fits(msg, pos, MeasRecordSize); ++i, pos += MeasRecordSize) {
        const auto at = static_cast<uint16_t>(pos);
        values.Records.push_back(
            {msg.GetLongInt(at), msg.GetSmallInt(at + 4), msg.GetInt24(at + 6), msg.GetByte(at + 9)});
    }
    // The object header position comes from the stated Count, not the loop's position, because the
    // loop may have stopped early. Fewer records than Count returns an incomplete result.
    pos = MeasRecordsStart + uint32_t(MeasRecordSize) * values.Count;
    if (values.Records.size() != values.Count || !Fits(msg, pos, 8))
        return values;
    const auto at = static_cast<uint16_t>(pos);
    values.ObjectFlag = msg.GetWord(at);
    values.ObjectState = msg.GetWord(at + 2);
    values.ObjectChannelId = msg.GetLongInt(at + 4);
    values.ListsPos = static_cast<uint16_t>(at + 8);
    values.Complete = true;
    return values;
}

uint32_t MeasureTimeMs(uint32_t timeStamp, uint16_t sampleInterval)
{
    // For example, time stamp 100 with a 50 ms interval gives 5000 ms. The product is formed in 64
    // bits before it is cut to 32.
    return static_cast<uint32_t>(uint64_t{timeStamp} * sampleInterval);
}

std::span<const uint8_t> ObjectValueListTypes(uint8_t kind)
{
    switch (kind) {
    case ctIAC:
    case ctCOUT:
    case ctEGAS:
    case ctPWM:
        return OutputLists;
    case ctECNT:
        return CounterLists;
    case ctIDC:
    case ctDOUT:
    case ctCMSG:
    case ctALRM:
    case ctTMR:
    case ctHCNT:
    case ctSSC:
    case ctMSC:
    case ctIMSG:
    case ctMEM:
    case ctELOG:
    case ctSMSOUT:
        return DigitalLists;
    case ctMAC:
        return AnaMathList;
    case ctMDC:
        return DigMathList;
    default:
        // Unknown kinds give an empty span, so no list is read and the object values count as
        // consistent.
        return {};
    }
}

bool SkipObjectValueList(const TIDPMsg& msg, uint16_t& pos)
{
    if (!Fits(msg, pos, 2))
        return false;
    // A list is a count word followed by 6-byte items. For example, count 3 at pos 40 ends at 60.
    // The end is computed in 32 bits, so a large count cannot wrap below the data length.
    const uint32_t end = pos + 2u + uint32_t(msg.GetWord(pos)) * ObjectValueItemSize;
    if (end > msg.GetDataLength())
        return false;
    pos = static_cast<uint16_t>(end);
    return true;
}

bool ReadObjectValueList(TObjectListEntry& list, uint8_t listType, const TIDPMsg& msg, uint16_t& pos)
{
    // The list is checked on a copy of the position first, so nothing is written unless the whole
    // list lies in the data.
    uint16_t end = pos;
    if (!SkipObjectValueList(msg, end))
        return false;
    const uint16_t count = msg.GetWord(pos);
    uint16_t item = static_cast<uint16_t>(pos + 2);
    // Items are paired with objects by index. Extra items are passed over, and extra objects keep
    // their old values.
    for (uint16_t k = 0; k < count && k < list.Objects.size();
         ++k, item = static_cast<uint16_t>(item + ObjectValueItemSize)) {
        TBaseObject& object = *list.Objects[k];
        // Analogue math items carry a 32-bit value and the others a 24-bit one. The status byte
        // sits at offset 4 in both.
        object.Value = listType == oltAnaMath ? msg.GetLongInt(item) : msg.GetInt24(item);
        object.Status = msg.GetByte(item + 4);
    }
    pos = end;
    return true;
}

} // namespace vexa
