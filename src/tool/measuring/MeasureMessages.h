#pragma once
// The wire layouts of measuring: the module-status request (17) and its reply
// (18), the channel-value request (221) and the stream of channel values (222)
// with the live values of a channel's logic objects. Every read is checked
// against the data first: what does not fit is reported, never read.

#include "model/Identities.h"
#include "model/IDPMsg.h"
#include "model/Version.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vexa {

class TApplInfo;
class TChannel;
struct TObjectListEntry;

// One message 222 carries at most this many channel records.
inline constexpr size_t MaxMeasuredChannels = 148;
inline constexpr uint16_t MeasRecordsStart = 6;
inline constexpr uint16_t MeasRecordSize = 10;
inline constexpr uint16_t ObjectValueItemSize = 6;

// Message 17: the ids of the application's modules in its module order.
void FillModuleStatusRequest(TIDPMsg& msg, const TApplInfo& appl);

// Message 18: one record per module, 4 bytes from protocol 6.02, 8 below.
struct TModuleStatusRecord {
    TModuleId ModuleId = 0;
    // The low byte of the status word.
    uint8_t Status = 0;
};
uint16_t ModuleStatusRecordSize(const TVersion& idpVersion);
std::vector<TModuleStatusRecord> DecodeModuleStatus(const TIDPMsg& msg, const TVersion& idpVersion);

// Message 221. With View the channel editor shows the live object values of
// stateIndex (0-7) of the channel objectChannelId.
struct TObjectValuesWanted {
    bool View = false;
    int StateIndex = -1;
    TChannelId ChannelId = 0;
};
// Raises ECommError when more channels are given than one message 222 carries.
void FillChannelValuesRequest(TIDPMsg& msg, const TObjectValuesWanted& wanted, const std::vector<TChannel*>& channels);
// "Too many channels are selected for measuring. ..." with the numbers.
std::string TooManyMeasuredText(size_t count);

// Message 222.
struct TMeasRecord {
    TChannelId Id = 0;
    int16_t Raw = 0;
    int32_t Value = 0;
    uint8_t Status = 0;
};
struct TMeasValues {
    uint32_t TimeStamp = 0;
    // N as the message gives it, and the records that lie wholly in the data.
    uint16_t Count = 0;
    std::vector<TMeasRecord> Records;
    // The records and the object-values header lie within the data.
    bool Complete = false;
    uint16_t ObjectFlag = 0;
    uint16_t ObjectState = 0;
    TChannelId ObjectChannelId = 0;
    // Where the object-value lists start.
    uint16_t ListsPos = 0;
};
// A message 222 of 4 data bytes or less ends measuring.
bool EndsMeasuring(const TIDPMsg& msg);
TMeasValues DecodeMeasValues(const TIDPMsg& msg);

// The tool's time of a time stamp: time stamp x sample interval in ms, kept
// modulo 2^32 as a millisecond tick count is (the graph log takes differences).
uint32_t MeasureTimeMs(uint32_t timeStamp, uint16_t sampleInterval);

// The object-value lists of a channel kind, in wire order (none for kinds
// without object values).
std::span<const uint8_t> ObjectValueListTypes(uint8_t kind);
// Reads one object-value list at pos into list (items beyond its objects are
// passed over); false, with nothing read, when the list reaches beyond the data.
bool ReadObjectValueList(TObjectListEntry& list, uint8_t listType, const TIDPMsg& msg, uint16_t& pos);
// Passes over one object-value list at pos; false when it reaches beyond the data.
bool SkipObjectValueList(const TIDPMsg& msg, uint16_t& pos);

} // namespace vexa
