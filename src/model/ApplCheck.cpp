// The application check: errors that keep an application from being sent and
// warnings the user may send with, rule by rule in a fixed order, and the count
// of current outputs.

#include "model/ApplInfo.h"

#include "model/Channel.h"
#include "model/ChannelKinds.h"
#include "model/ChannelPins.h"
#include "model/MathObject.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vexa {

namespace {

// Every J1939 kind: their ids are counted per module and compared for rate and trigger conflicts.
constexpr TChannelKindSet J1939Kinds = KindSet({ctJAIN, ctJGAS, ctJDIN, ctJAOUT, ctJDOUT});
constexpr TChannelKindSet J1939InputKinds = KindSet({ctJAIN, ctJDIN});
// Output kinds whose two channels of one pair may share pins without an error (see SamePair).
constexpr TChannelKindSet PairedOutputKinds = KindSet({ctCOUT, ctDOUT, ctALRM, ctPWM});
// In the pin check, these kinds take both pins of ChannelPins' pair and the next set takes only
// First; any other kind takes no pin there.
constexpr TChannelKindSet TwoPinKinds = KindSet({ctCOUT, ctPWM, ctEGAS, ctDFIN, ctPCNT});
constexpr TChannelKindSet OnePinKinds = KindSet({ctVIN, ctDIN, ctFIN, ctDOUT, ctALRM, ctEPOS});
// Kinds whose Unit1 and Unit2 must both be set.
constexpr TChannelKindSet UnitKinds = KindSet({ctVIN, ctFIN, ctMAC, ctFP, ctDFIN, ctJAIN, ctPCNT, ctSMSIN});
// Function kinds that warn as incomplete when their controlling (analog) or activating (digital)
// list is empty, unless MultiState is set.
constexpr TChannelKindSet AnalogFunctionKinds = KindSet({ctIAC, ctCOUT, ctEGAS, ctPWM});
constexpr TChannelKindSet DigitalFunctionKinds =
    KindSet({ctIDC, ctDOUT, ctECNT, ctALRM, ctTMR, ctHCNT, ctIMSG, ctMEM, ctELOG});

// Module numbers whose J1939 ids are counted.
constexpr unsigned J1939ModuleNumbers = 4;
// More distinct ids than this on one module is an error.
constexpr size_t MaxJ1939Ids = 10;

bool SameModule(const TChannel& a, const TChannel& b)
{
    return a.ModuleType == b.ModuleType && a.ModuleNumber == b.ModuleNumber;
}

// The two outputs of one pair (numbers 2k and 2k + 1) share their pins.
bool SamePair(const TChannel& a, const TChannel& b)
{
    // Example: numbers 4 and 5 both give 2, so they are a pair; 5 and 6 give 2 and 3, so they are
    // not.
    return a.Kind == b.Kind && SameModule(a, b) && a.Number / 2 == b.Number / 2;
}

// A math chain whose list is empty, or where a step other than the last has a
// result no later step uses.
bool IncompleteMathChain(const TObjectListEntry& list)
{
    const auto& steps = list.Objects;
    if (steps.empty())
        return true;
    // Every step except the last must be used by some later step. Example: with steps 0, 1 and 2,
    // where step 2 uses step 1 but no step uses step 0, the chain is incomplete.
    for (size_t step = 0; step + 1 < steps.size(); ++step) {
        bool used = false;
        for (size_t later = step + 1; later < steps.size() && !used; ++later) {
            const auto* math = dynamic_cast<const TMathObject*>(steps[later].get());
            // A step past 255 cannot be named through UsesObject's uint8_t argument, so it counts
            // as unused.
            used = math && step <= 255 && math->UsesObject(static_cast<uint8_t>(step));
        }
        if (!used)
            return true;
    }
    return false;
}

// Adds entries, some of them only when no entry of the same kind and channel
// is there yet.
template <typename Entry>
class TFindings {
public:
    explicit TFindings(std::vector<Entry>& list) : list_(list) {}
    void Add(const Entry& entry)
    {
        list_.push_back(entry);
        // Add records the kind and channel too, so a later AddOnce of the same pair is dropped.
        // Add itself never checks, so repeated Add calls give repeated entries.
        seen_.insert({entry.Kind, entry.Channel});
    }
    void AddOnce(const Entry& entry)
    {
        // The key holds only kind and channel. Errors that name only a module have a null Channel,
        // so all such errors of one kind share a single key.
        if (seen_.insert({entry.Kind, entry.Channel}).second)
            list_.push_back(entry);
    }

private:
    std::vector<Entry>& list_;
    std::set<std::pair<uint8_t, const TChannel*>> seen_;
};

} // namespace

void TApplInfo::CheckPinConflicts(uint8_t moduleType)
{
    // Types beyond the tables are ignored, so ModuleTypeMaxCount is never indexed out of range.
    if (moduleType >= ModuleTypeCount)
        return;
    struct TPinUse {
        uint16_t Pin;
        TChannel* Channel;
    };
    // Each module of the type is checked on its own; pins are compared only within one module.
    for (unsigned number = 0; number < ModuleTypeMaxCount[moduleType]; ++number) {
        std::vector<TPinUse> uses;
        for (const auto& channel : channels_) {
            // Internal channels take no pin.
            if (channel->ModuleType != moduleType || channel->ModuleNumber != number || channel->IsInternal())
                continue;
            const TPinPair pins = ChannelPins(channel->Kind, channel->ModuleType, channel->Number);
            if (InKindSet(OnePinKinds, channel->Kind)) {
                uses.push_back({pins.First, channel.get()});
            } else if (InKindSet(TwoPinKinds, channel->Kind)) {
                uses.push_back({pins.First, channel.get()});
                uses.push_back({pins.Second, channel.get()});
            }
        }
        // Every pair of uses is compared, and pin 0 never clashes. Each clash adds one error per
        // channel, so a channel that shares a pin with two others is listed twice.
        for (size_t i = 0; i < uses.size(); ++i)
            for (size_t j = i + 1; j < uses.size(); ++j) {
                if (uses[i].Pin == 0 || uses[i].Pin != uses[j].Pin)
                    continue;
                // Two outputs of the same kind in one pair share pins, and their clash is passed
                // over.
                if (InKindSet(PairedOutputKinds, uses[i].Channel->Kind) && SamePair(*uses[i].Channel, *uses[j].Channel))
                    continue;
                Errors.push_back({aekSharedPin, uses[i].Channel, nullptr});
                Errors.push_back({aekSharedPin, uses[j].Channel, nullptr});
            }
    }
}

void TApplInfo::CheckApplication()
{
    // CheckPinConflicts runs before the TFindings wrapper exists, so its errors are not in seen_
    // and no AddOnce can suppress them.
    CurrentOutputCount = 0;
    Errors.clear();
    // [module type][module number]: the distinct J1939 ids received and sent.
    std::array<std::array<std::vector<uint32_t>, J1939ModuleNumbers>, ModuleTypeCount> inputIds;
    std::array<std::array<std::vector<uint32_t>, J1939ModuleNumbers>, ModuleTypeCount> outputIds;

    // Only these five module types are checked for shared pins.
    for (uint8_t type : {mtNuv, mtGJA2, mtGJF2, mtWYK8, mtHZ2})
        CheckPinConflicts(type);

    TFindings<TAppError> errors(Errors);

    const size_t count = channels_.size();
    // The J1939 and SMS input channels in channel-list order.
    std::vector<size_t> j1939;
    std::vector<size_t> smsIn;
    for (size_t i = 0; i < count; ++i) {
        if (InKindSet(J1939Kinds, channels_[i]->Kind))
            j1939.push_back(i);
        else if (channels_[i]->Kind == ctSMSIN)
            smsIn.push_back(i);
    }

    // These count the J1939 and SMS input channels passed so far, so j1939 from nextJ1939 on holds
    // only the later ones, and each pair is compared once. Example: with J1939 channels at
    // positions 2, 5 and 9, reaching position 5 sets nextJ1939 to 2, and only position 9 is
    // compared.
    size_t nextJ1939 = 0;
    size_t nextSmsIn = 0;
    for (size_t i = 0; i < count; ++i) {
        TChannel* channel = channels_[i].get();
        switch (channel->Kind) {
        case ctCOUT:
        case ctPWM:
            ++CurrentOutputCount;
            break;
        case ctEGAS:
            // An E-Gas channel without a third reference gives aekEngineSpeedMissing.
            if (channel->ChannelRef3 == NoChannelId)
                errors.Add({aekEngineSpeedMissing, channel, nullptr});
            break;
        case ctELD:
            // An ELD channel needs an E-Gas channel counted on its own module.
            if (CountUsedChannels(channel->GetModuleId(), ctEGAS, false) == 0)
                errors.Add({aekEGasMissing, channel, nullptr});
            break;
        default:
            break;
        }

        if (InKindSet(J1939Kinds, channel->Kind)) {
            ++nextJ1939;
            // Ids on module numbers 4 and above, or on types outside the table, are not counted,
            // but those channels still take part in the conflict checks below.
            if (channel->ModuleType < ModuleTypeCount && channel->ModuleNumber < J1939ModuleNumbers) {
                auto& ids = InKindSet(J1939InputKinds, channel->Kind)
                                ? inputIds[channel->ModuleType][channel->ModuleNumber]
                                : outputIds[channel->ModuleType][channel->ModuleNumber];
                // Ids are kept distinct, so ten channels sharing one id count as one.
                if (std::find(ids.begin(), ids.end(), channel->J1939Id) == ids.end())
                    ids.push_back(channel->J1939Id);
            }
            for (size_t k = nextJ1939; k < j1939.size(); ++k) {
                TChannel* later = channels_[j1939[k]].get();
                if (!SameModule(*channel, *later) || later->J1939Id != channel->J1939Id)
                    continue;
                // When module and id match but the transmit rates differ, each channel is flagged
                // once through AddOnce, however many partners it conflicts with.
                if (later->TxRate != channel->TxRate) {
                    errors.AddOnce({aekTransmissionRateConflict, channel, nullptr});
                    errors.AddOnce({aekTransmissionRateConflict, later, nullptr});
                }
                // Differing ChannelRef1 values clash only when the later channel is a J1939
                // output.
                if ((later->Kind == ctJAOUT || later->Kind == ctJDOUT) && later->ChannelRef1 != channel->ChannelRef1) {
                    errors.AddOnce({aekTriggerChannelConflict, channel, nullptr});
                    errors.AddOnce({aekTriggerChannelConflict, later, nullptr});
                }
            }
        } else if (channel->Kind == ctSMSIN) {
            ++nextSmsIn;
            for (size_t k = nextSmsIn; k < smsIn.size(); ++k) {
                TChannel* later = channels_[smsIn[k]].get();
                // SMS inputs are compared across all modules, on their Texts[5] alone.
                if (later->Texts[5] == channel->Texts[5]) {
                    errors.AddOnce({aekSmsInputMultipleMatch, channel, nullptr});
                    errors.AddOnce({aekSmsInputMultipleMatch, later, nullptr});
                }
            }
        }
    }

    // Only a WYK2 master forbids the mix. When current outputs and PWM are both counted on it,
    // every COUT and PWM channel in the application is flagged, not only the master's.
    if (const TModule* master = GetMasterModule(); master && master->ModuleType == mtWYK2) {
        if (CountUsedChannels(master->GetId(), ctCOUT, false) > 0 &&
            CountUsedChannels(master->GetId(), ctPWM, false) > 0)
            for (const auto& channel : channels_)
                if (channel->Kind == ctCOUT || channel->Kind == ctPWM)
                    errors.Add({aekCoutAndPwm, channel.get(), nullptr});
    }

    for (unsigned type = 0; type < ModuleTypeCount; ++type)
        for (unsigned number = 0; number < J1939ModuleNumbers; ++number) {
            // More than 10 distinct ids gives one error, naming the module found by type and
            // number.
            if (inputIds[type][number].size() > MaxJ1939Ids)
                errors.Add({aekTooManyJ1939InputIds, nullptr, FindModuleByType(type, number)});
            if (outputIds[type][number].size() > MaxJ1939Ids)
                errors.Add({aekTooManyJ1939OutputIds, nullptr, FindModuleByType(type, number)});
        }

    Warnings.clear();
    TFindings<TAppWarning> warnings(Warnings);

    // Which channels each channel refers to, by position; found once for the
    // unused-channel and the priority rules.
    std::unordered_map<TChannelId, size_t> positionOf;
    positionOf.reserve(count);
    for (size_t i = 0; i < count; ++i)
        positionOf.emplace(channels_[i]->GetId(), i);
    std::vector<std::vector<size_t>> uses(count);
    std::vector<TChannelId> ids;
    for (size_t user = 0; user < count; ++user) {
        ids.clear();
        // References to ids that are not in the channel list are dropped; sorting and unique then
        // leave each used position once.
        channels_[user]->CollectUsedChannels(ids);
        for (TChannelId id : ids)
            if (const auto found = positionOf.find(id); found != positionOf.end())
                uses[user].push_back(found->second);
        std::sort(uses[user].begin(), uses[user].end());
        uses[user].erase(std::unique(uses[user].begin(), uses[user].end()), uses[user].end());
    }

    // A channel is in use when a chain of users leads from it to a sink: walk
    // back from every sink along the references instead of searching forward
    // from every channel.
    std::vector<bool> reached(count, false);
    std::vector<size_t> pending;
    for (size_t i = 0; i < count; ++i)
        if (channels_[i]->IsSink()) {
            reached[i] = true;
            pending.push_back(i);
        }
    // A channel is marked before it is pushed, so it is pushed at most once and the walk is linear
    // in channels plus references. Example: sink C uses B and B uses A, so A and B are reached; a
    // channel D that nothing uses gets the warning.
    while (!pending.empty()) {
        const size_t user = pending.back();
        pending.pop_back();
        for (size_t used : uses[user])
            if (!reached[used]) {
                reached[used] = true;
                pending.push_back(used);
            }
    }
    for (size_t i = 0; i < count; ++i)
        if (!reached[i])
            warnings.Add({awkUnusedChannel, channels_[i].get()});

    for (const auto& channel : channels_) {
        if (channel->Kind != ctPID)
            continue;
        // A PID's second and third references must have "%" as both units. Each reference that
        // fails adds its own warning, so one PID can warn twice.
        for (TChannelId ref : {channel->ChannelRef2, channel->ChannelRef3}) {
            const TChannel* target = ref != NoChannelId ? FindChannel(ref) : nullptr;
            if (target && (target->Unit1 != "%" || target->Unit2 != "%"))
                warnings.Add({awkUnitMismatch, channel.get()});
        }
    }

    for (const auto& channel : channels_) {
        const TChannel& c = *channel;
        bool incomplete = false;
        switch (c.Kind) {
        case ctJGAS:
        case ctILC:
            incomplete = FindChannel(c.ChannelRef2) == nullptr;
            break;
        case ctPID:
            // A PID whose two references name the same channel is incomplete too.
            incomplete = FindChannel(c.ChannelRef2) == nullptr || FindChannel(c.ChannelRef3) == nullptr ||
                         c.ChannelRef2 == c.ChannelRef3;
            break;
        case ctMAC:
            incomplete = IncompleteMathChain(c.List(0, oltAnaMath));
            break;
        case ctMDC:
            incomplete = IncompleteMathChain(c.List(0, oltDigMath));
            break;
        default:
            // E-Gas needs only its positive controlling list, while the other analog kinds need
            // both lists. MultiState channels skip this rule.
            if (InKindSet(AnalogFunctionKinds, c.Kind) && !c.MultiState)
                incomplete = c.List(0, oltControllingPos).Objects.empty() ||
                             (c.Kind != ctEGAS && c.List(0, oltControllingNeg).Objects.empty());
            else if (InKindSet(DigitalFunctionKinds, c.Kind) && !c.MultiState)
                incomplete = c.List(0, oltActivating).Objects.empty();
            break;
        }
        if (incomplete)
            warnings.Add({awkIncompleteFunction, channel.get()});
    }

    for (size_t i = 0; i < count; ++i) {
        TChannel* channel = channels_[i].get();
        const bool hasUnit = InKindSet(UnitKinds, channel->Kind);
        if (channel->Name1.empty())
            warnings.Add({awkMissingName1, channel});
        if (hasUnit && channel->Unit1.empty())
            warnings.Add({awkMissingUnit1, channel});
        if (channel->Name2.empty())
            warnings.Add({awkMissingName2, channel});
        if (hasUnit && channel->Unit2.empty())
            warnings.Add({awkMissingUnit2, channel});
        // Each later channel is compared once, and AddOnce keeps a name shared by three channels
        // from listing the first two twice. Empty names never count as duplicates.
        for (size_t k = i + 1; k < count; ++k) {
            TChannel* later = channels_[k].get();
            if (!channel->Name1.empty() && channel->Name1 == later->Name1) {
                warnings.AddOnce({awkDuplicateName1, channel});
                warnings.AddOnce({awkDuplicateName1, later});
            }
            if (!channel->Name2.empty() && channel->Name2 == later->Name2) {
                warnings.AddOnce({awkDuplicateName2, channel});
                warnings.AddOnce({awkDuplicateName2, later});
            }
        }
    }

    // uses[i] holds list positions, so a channel that uses any channel at a later position warns
    // once about priority.
    for (size_t i = 0; i < count; ++i)
        if (std::any_of(uses[i].begin(), uses[i].end(), [i](size_t used) { return used > i; }))
            warnings.AddOnce({awkPriority, channels_[i].get()});

    // Without a master, or with a cycle time of 0, there is nothing to divide by.
    const TModule* master = GetMasterModule();
    const unsigned cycle = master ? master->CycleTime : 0;
    if (cycle == 0)
        return;
    for (const auto& channel : channels_) {
        const TChannel& c = *channel;
        switch (c.Kind) {
        case ctJAIN:
        case ctJDIN:
        case ctJAOUT:
        case ctJDOUT:
            // Example: with a cycle of 10, a TxRate of 25 leaves 5 and warns, while a TxRate of 30
            // leaves 0 and does not.
            if (c.TxRate % cycle != 0)
                warnings.Add({awkTransmitRateNotDivisible, channel.get()});
            break;
        case ctIDC:
        case ctDOUT:
            // DelayOn and DelayOff are int, so cycle is cast to int. Either delay leaving a
            // remainder gives one warning for the channel.
            if (c.DelayOn % static_cast<int>(cycle) != 0 || c.DelayOff % static_cast<int>(cycle) != 0)
                warnings.Add({awkDelayNotDivisible, channel.get()});
            break;
        default:
            break;
        }
    }
}

} // namespace vexa
