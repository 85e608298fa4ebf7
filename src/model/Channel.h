#pragma once
// One channel of an application: an input, output, calculation, counter,
// message, J1939 or SMS function placed on one module. It has an identity, two
// names and units, the properties of its kind, up to eight states with nine
// object lists each, references to other channels and, while measured, its live
// value. The application owns its channels; a channel owns its object lists.

#include "model/ChannelKinds.h"
#include "model/ChannelProperties.h"
#include "model/ChannelOwner.h"
#include "model/Identities.h"
#include "model/ObjectList.h"
#include "model/ValueRec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

class TModule;

class TChannel : public TChannelProperties {
public:
    // A channel of that kind with the kind's defaults and 72 empty object lists.
    // The file readers pass ctNone and set the kind from the record.
    explicit TChannel(uint8_t kind = ctNone);
    ~TChannel() = default;
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;

    // Gives every property the default of the current Kind (identity, owner,
    // state names, Texts, object lists and MeasuredValue are left alone). Meant
    // for a new channel: a property without a listed default becomes zero.
    void SetDefaults();
    // Copies everything but the owner; object lists 0-6 of all states and the
    // math lists of state 0.
    void Assign(const TChannel& source);

    // Identity.
    TChannelId GetId() const;
    void SetId(TChannelId id);
    // The key by which the application keeps its channels sorted.
    TChannelId GetSortKey() const;
    TModuleId GetModuleId() const;
    // The owning application, or the current application when there is none.
    const TChannelOwner* GetApplInfo() const;
    void SetApplInfo(TChannelOwner* owner) { ApplInfo = owner; }
    TModule* GetModule() const;

    // Predicates.
    bool IsAdjustable() const;
    bool IsDigital() const;
    bool IsInternal() const;
    bool IsSink() const;

    // References to other channels.
    bool UsesChannel(TChannelId id) const;
    // Appends the id of every channel UsesChannel answers true for, under the
    // channel's present flags (ids may repeat; unset references add ids of no
    // channel).
    void CollectUsedChannels(std::vector<TChannelId>& ids) const;
    // Appends, in field order, the channels that the kind's own reference
    // fields (not its objects) use under the present flags. A value-or-channel
    // setting that names this channel itself is left out; a plain channel
    // reference to itself is not.
    void CollectReferenceFieldChannels(std::vector<TChannelId>& ids) const;
    // UsesChannel, or a reference the channel keeps unused for a layout that
    // uses it again (a message's channels while it shows text only or no
    // right part): the references that must never name a channel that is gone.
    bool KeepsChannel(TChannelId id) const;
    // Re-points every reference, used or not.
    void ReplaceChannelRef(TChannelId oldId, TChannelId newId);

    // J1939 identifier: priority bits 29-31, PGN bits 11-28, source address bits 3-10.
    void SetJ1939Priority(uint8_t priority);
    // The PGN is cut to its 18 bits.
    void SetJ1939PGN(uint32_t pgn);
    void SetJ1939SourceAddress(uint8_t address);
    uint8_t GetJ1939Priority() const;
    uint32_t GetJ1939PGN() const;
    uint8_t GetJ1939SourceAddress() const;

    // The operator's adjustable values and the factory defaults.
    void CopyAdjustablesToDefaults();
    void CopyDefaultsToAdjustables();
    // The dither an odd COUT channel shares with its even partner (the COUT
    // channel with the next lower number on the same module) when that channel
    // exists; the channel's own dither otherwise.
    int16_t GetPairedDither() const;
    // An odd COUT channel takes the dither of its even partner.
    void SyncPairedDither();

    // Raises EVerifyError "Verify error, channel: <location>" unless this channel
    // and other agree in everything a transfer carries: id, names, the fields of
    // the kind's channel message that count under this channel's flags, the
    // adjustable values (only when withAdjustables) and the object lists of
    // every transferred state. DFIN and PCNT raise "Verify error, unknown
    // channel type" after id and names. ChannelVerify.cpp.
    void Verify(const TChannel& other, bool withAdjustables) const;

    // Texts (names, units, tags, locations, states, values).
    std::string GetName() const;
    std::string GetUnit() const;
    std::string GetDisplayName() const;
    std::string GetDefaultUnit() const;
    std::string GetFKeyText(int key) const;
    std::string GetShortTag() const;
    std::string GetTag() const;
    std::string GetIndexText() const;
    std::string GetPinText() const;
    std::string GetLocationText() const;
    std::string GetModuleAndPinText() const;
    std::string GetFalseText() const;
    std::string GetTrueText() const;
    std::string GetStateText(int index, bool accel) const;
    std::string GetMessageStateText(int state) const;
    // The description of one of this channel's objects, with its references
    // resolved in the channel's own application and numbers written with the
    // given decimal separator.
    std::string GetObjectDescription(const TBaseObject& object, std::string_view decimalSeparator) const
    {
        return object.GetDescription(GetApplInfo(), decimalSeparator);
    }
    double GetMeasuredValue() const;
    // The measured value as a user reads it: numbers with the given decimal
    // separator (the user's, on screen).
    std::string GetValueText(std::string_view decimalSeparator) const;
    std::string GetErrorValueText() const;

    TObjectListEntry& List(int state, int listType) { return ObjectLists[state][listType]; }
    const TObjectListEntry& List(int state, int listType) const { return ObjectLists[state][listType]; }

    // Identity and owner.
    TChannelOwner* ApplInfo = nullptr;
    uint8_t Kind = ctNone;
    uint8_t ModuleType = 0;
    uint8_t ModuleNumber = 0;
    uint8_t Number = 0;

    // [state][list type]
    std::array<std::array<TObjectListEntry, ObjectListTypeCount>, ChannelStateCount> ObjectLists;
    // SSC state names.
    std::array<std::string, ChannelStateCount> StateNames;
    // Display and key texts (CMSG, IMSG), message and phone numbers (SMSOUT, SMSIN).
    std::array<std::string, 14> Texts;
    // Live value of the analog kinds (24.8); also stored in the application file.
    int32_t MeasuredValue = 0;
};

// Indexes into TChannel::CurrentTable (mode = 0..3).
namespace CurrentTableIndex {
inline constexpr int MinCurrentPos = 0, MaxCurrentPos = 4, MinCurrentNeg = 8, MaxCurrentNeg = 12;
inline constexpr int StartSlopePos = 16, StopSlopePos = 20, StartSlopeNeg = 24, StopSlopeNeg = 28;
inline constexpr int FineControlPos = 32, FineControlNeg = 36;
// The adjustable copy of the ten groups above starts here.
inline constexpr int Adjustables = 40;
inline constexpr int SlopeDamping = 80;
inline constexpr int MaxMinCurrentPos = 84, MaxMaxCurrentPos = 85, MaxMinCurrentNeg = 86, MaxMaxCurrentNeg = 87;
inline constexpr int MinStartSlopePos = 88, MinStopSlopePos = 89, MaxStartSlopePos = 90, MaxStopSlopePos = 91;
inline constexpr int MinStartSlopeNeg = 92, MinStopSlopeNeg = 93, MaxStartSlopeNeg = 94, MaxStopSlopeNeg = 95;
inline constexpr int DoutSoftStart = 96, DoutSoftStop = 97, DoutPeakTime = 98, DoutHoldValue = 99;
} // namespace CurrentTableIndex

} // namespace vexa
