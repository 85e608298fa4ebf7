/*
 * Holds one channel: its identity (kind, module type, module number, number), its properties, and
 * its per-state object lists. The constructor labels every list and then calls SetDefaults.
 * SetDefaults resets only the TChannelProperties part and fills in kind-specific values. The J1939
 * identifier is packed into one 32-bit field through masking setters and getters. Adjustable
 * values live next to their defaults, and the two Copy methods move them in either direction per
 * kind. An odd-numbered COUT channel shares the dither of its even partner, which is looked up
 * through the owning application.
 */
#include "model/Channel.h"

#include "model/ChannelPins.h"
#include "model/ModuleTypes.h"

namespace vexa {

namespace {

// J1939 identifier fields.
constexpr uint32_t J1939PriorityMask = 0xE0000000u;
constexpr uint32_t J1939PgnMask = 0x3FFFFu;
// Layout of J1939Id: priority in bits 29–31, PGN in bits 11–28, source address in bits 3–10, and
// bits 0–2 zero.
constexpr uint32_t J1939AddressBits = 0x7FFu;  // source address and the three zero bits below it

bool IsOneOf(uint8_t kind, std::initializer_list<TChannelType> kinds)
{
    for (TChannelType k : kinds)
        if (kind == k)
            return true;
    return false;
}

// The current-output table of a new COUT or PWM channel.
void SetCurrentTableDefaults(std::array<int16_t, 100>& table, int16_t minCurrent, int16_t maxCurrent,
                             int16_t currentLimit)
{
    using namespace CurrentTableIndex;
    // Each named block holds four entries, one per mode. Every block is set for all four modes
    // even when the channel is single-mode.
    for (int i = 0; i < 4; ++i) {
        table[MinCurrentPos + i] = minCurrent;
        table[MaxCurrentPos + i] = maxCurrent;
        table[MinCurrentNeg + i] = minCurrent;
        table[MaxCurrentNeg + i] = maxCurrent;
        table[StartSlopePos + i] = table[StopSlopePos + i] = 250;
        table[StartSlopeNeg + i] = table[StopSlopeNeg + i] = 250;
        table[FineControlPos + i] = table[FineControlNeg + i] = 0;
    }
    // The second half of the table, from index Adjustables, starts as a copy of the defaults in
    // the first half.
    for (int j = 0; j < Adjustables; ++j)
        table[Adjustables + j] = table[j];
    table[MaxMinCurrentPos] = table[MaxMaxCurrentPos] = currentLimit;
    table[MaxMinCurrentNeg] = table[MaxMaxCurrentNeg] = currentLimit;
}

} // namespace

TChannel::TChannel(uint8_t kind) : Kind(kind)
{
    // List types and combine rules are set here and not in SetDefaults. SetDefaults resets only
    // the properties, so a later SetDefaults keeps these labels.
    for (auto& stateLists : ObjectLists)
        for (int type = 0; type < ObjectListTypeCount; ++type) {
            stateLists[type].ListType = static_cast<uint8_t>(type);
            stateLists[type].Combine = DefaultCombine(static_cast<uint8_t>(type));
        }
    SetDefaults();
}

void TChannel::SetDefaults()
{
    // Kind is not part of TChannelProperties. It survives this reset, and the switch below still
    // sees it.
    static_cast<TChannelProperties&>(*this) = TChannelProperties{};

    switch (Kind) {
    case ctFIN:
    case ctDFIN:
    case ctPCNT:
        Max = 1000;
        AdjMax = 1000;
        ScaledMax = 256000;
        break;
    case ctCOUT:
        SetCurrentTableDefaults(CurrentTable, 200, 500, 1500);
        break;
    case ctPWM:
        SetCurrentTableDefaults(CurrentTable, 33, 85, 100);
        break;
    case ctEGAS:
        Min = 500;
        Max = 4500;
        ScaledMin = 204800;  // 800.00 rpm
        ScaledMax = 588800;  // 2300.00 rpm
        break;
    case ctFP:
        StepSmall = 256;
        StepLarge = 2560;
        break;
    case ctALRM:
        DelayOn = 500;
        DelayOff = 500;
        break;
    case ctJGAS:
        ScaledMin = 204800;
        ScaledMax = 588800;
        TxRate = 10;
        // Priority 3 gives 0x60000000. Address 39 gives 39 << 3 = 0x138.
        SetJ1939Priority(3);
        SetJ1939SourceAddress(39);
        break;
    case ctELD:
        Filter = 20;
        break;
    case ctILC:
        Max = 0;
        ScaledMin = 0;
        ScaledMax = 0;
        break;
    case ctSSC:
    case ctMSC:
        MultiState = true;
        break;
    case ctSMSIN:
        CurrentCheck = false;
        Adjustable = {true, true, true, true};
        break;
    default:
        break;
    }

    if (IsOneOf(Kind, {ctJAIN, ctJDIN, ctJAOUT, ctJDOUT})) {
        J1939StdFormat = true;
        DataOffsetBits = 1;
        DataLengthBits = 1;
        TxRate = 50;
        MaxBits = 250;
    }
    // JAOUT and JDOUT get the J1939 defaults above plus these. Priority 6 is 0xC0000000 and PGN
    // 0xFF00 is 0x07F80000. Each setter changes only its own bits.
    if (IsOneOf(Kind, {ctJAOUT, ctJDOUT})) {
        RegP = TValueRec{TValueRec::vkChannel, NoChannelId};
        SetJ1939Priority(6);
        SetJ1939PGN(0xFF00);
        SetJ1939SourceAddress(39);
    }

    Unit1 = Unit2 = GetDefaultUnit();
}

void TChannel::Assign(const TChannel& source)
{
    // Self-assignment returns at once, so the object lists are never copied onto themselves.
    if (&source == this)
        return;
    Kind = source.Kind;
    ModuleType = source.ModuleType;
    ModuleNumber = source.ModuleNumber;
    Number = source.Number;
    static_cast<TChannelProperties&>(*this) = static_cast<const TChannelProperties&>(source);
    StateNames = source.StateNames;
    Texts = source.Texts;
    MeasuredValue = source.MeasuredValue;
    for (int state = 0; state < ChannelStateCount; ++state)
        for (int type = 0; type <= oltLocking; ++type)
            CopyObjectList(ObjectLists[state][type], source.ObjectLists[state][type]);
    // The math chains exist in state 0 only.
    CopyObjectList(ObjectLists[0][oltAnaMath], source.ObjectLists[0][oltAnaMath]);
    CopyObjectList(ObjectLists[0][oltDigMath], source.ObjectLists[0][oltDigMath]);
}

TChannelId TChannel::GetId() const { return MakeChannelId(Kind, ModuleType, ModuleNumber, Number); }

void TChannel::SetId(TChannelId id)
{
    Kind = ChannelIdKind(id);
    ModuleType = ChannelIdModuleType(id);
    ModuleNumber = ChannelIdModuleNumber(id);
    Number = ChannelIdNumber(id);
}

TChannelId TChannel::GetSortKey() const
{
    // A channel without a kind (only while a reader fills it) sorts after all kinds.
    const unsigned position = Kind < ChannelKindCount ? ChannelKindDisplayPos[Kind] : Kind;
    // The kind's display position replaces the kind number, so channels sort in display order and
    // then by module type, module number and number.
    return MakeChannelId(position, ModuleType, ModuleNumber, Number);
}

TModuleId TChannel::GetModuleId() const { return MakeModuleId(ModuleType, ModuleNumber); }

const TChannelOwner* TChannel::GetApplInfo() const { return OwnerOrCurrent(ApplInfo); }

TModule* TChannel::GetModule() const
{
    const TChannelOwner* owner = GetApplInfo();
    // Null when neither the channel's own owner nor a current application exists, or when the
    // module is not found.
    return owner ? owner->FindModule(GetModuleId()) : nullptr;
}

bool TChannel::IsAdjustable() const
{
    // A single-mode channel looks only at the first flag. A multi-mode channel is adjustable if
    // any of the four flags is set.
    if (!MultiMode)
        return Adjustable[0];
    return Adjustable[0] || Adjustable[1] || Adjustable[2] || Adjustable[3];
}

bool TChannel::IsDigital() const
{
    return IsOneOf(Kind, {ctDIN, ctMDC, ctIDC, ctDOUT, ctCMSG, ctALRM, ctJDIN, ctJLIC, ctELOG, ctJDOUT, ctSMSOUT});
}

bool TChannel::IsInternal() const { return IsInternalChannel(Kind, ModuleType, Number); }

bool TChannel::IsSink() const
{
    return IsOneOf(Kind, {ctCOUT, ctDOUT, ctEGAS, ctCMSG, ctALRM, ctHCNT, ctPWM, ctEPOS, ctJGAS, ctIMSG, ctELOG,
                          ctMDGN, ctJAOUT, ctJDOUT, ctSMSOUT});
}

void TChannel::SetJ1939Priority(uint8_t priority)
{
    // The shift keeps only the low three bits of priority. For example, 8 << 29 leaves the
    // uint32_t range and becomes 0.
    J1939Id = (J1939Id & ~J1939PriorityMask) | (static_cast<uint32_t>(priority) << 29);
}

void TChannel::SetJ1939PGN(uint32_t pgn)
{
    // Only 18 bits: a larger number must not reach the priority bits.
    J1939Id = (J1939Id & (J1939PriorityMask | J1939AddressBits)) | ((pgn & J1939PgnMask) << 11);
}

void TChannel::SetJ1939SourceAddress(uint8_t address)
{
    // Clearing 0x7FF also zeroes bits 0–2 below the address byte.
    J1939Id = (J1939Id & ~J1939AddressBits) | (static_cast<uint32_t>(address) << 3);
}

uint8_t TChannel::GetJ1939Priority() const { return static_cast<uint8_t>(J1939Id >> 29); }

uint32_t TChannel::GetJ1939PGN() const { return (J1939Id >> 11) & J1939PgnMask; }

// Reads back the 8 bits at positions 3–10 written by SetJ1939SourceAddress.
uint8_t TChannel::GetJ1939SourceAddress() const { return static_cast<uint8_t>((J1939Id >> 3) & 0xFF); }

void TChannel::CopyAdjustablesToDefaults()
{
    using CurrentTableIndex::Adjustables;
    switch (Kind) {
    case ctVIN:
        if (Adjustable[0]) {
            Min = AdjMin;
            Max = AdjMax;
        }
        break;
    case ctFIN:
        if (Adjustable[0])
            Max = AdjMax;
        break;
    case ctCOUT:
    case ctPWM:
        // Copies each adjustable mode's adjustable entries onto the defaults. A single-mode
        // channel stops after mode 0. The table holds 10 groups of four, so mode 1 touches indices
        // 1, 5, …, 37 and reads from the same indices plus Adjustables.
        for (int mode = 0; mode < 4; ++mode) {
            if (mode > 0 && !MultiMode)
                break;
            if (!Adjustable[mode])
                continue;
            for (int group = 0; group < 10; ++group)
                CurrentTable[mode + 4 * group] = CurrentTable[mode + 4 * group + Adjustables];
        }
        break;
    case ctFP:
    case ctSMSIN:
        if (Adjustable[0])
            SimValue = AdjValue;
        break;
    default:
        break;
    }
}

void TChannel::CopyDefaultsToAdjustables()
{
    using CurrentTableIndex::Adjustables;
    switch (Kind) {
    case ctVIN:
        AdjMin = Min;
        AdjMax = Max;
        break;
    case ctFIN:
        AdjMax = Max;
        break;
    case ctCOUT:
    case ctPWM:
        // This direction ignores the Adjustable flags and copies the whole default half.
        for (int j = 0; j < Adjustables; ++j)
            CurrentTable[j + Adjustables] = CurrentTable[j];
        break;
    case ctFP:
    case ctSMSIN:
        AdjValue = SimValue;
        break;
    default:
        break;
    }
}

int16_t TChannel::GetPairedDither() const
{
    // Only odd-numbered COUT channels are paired. Channel 3 takes the dither of channel 2 on the
    // same module. When that partner cannot be found, the channel's own value is used.
    if (Kind != ctCOUT || Number % 2 == 0)
        return Dither;
    const TChannel* partner = FindOwnedChannel(ApplInfo, MakeChannelId(Kind, ModuleType, ModuleNumber, Number - 1));
    return partner ? partner->Dither : Dither;
}

// Stores the partner's dither in this channel, so both channels of a pair then hold the same
// value.
void TChannel::SyncPairedDither() { Dither = GetPairedDither(); }

} // namespace vexa
