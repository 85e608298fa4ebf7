/*
 * Keeps one application's modules and channels, owning both through unique_ptr vectors sorted by
 * module id and by channel sort key. Beside them it keeps a flat table of raw channel pointers,
 * indexed by kind, module type, module number and number, for direct lookup. Adding, removing,
 * moving and clearing channels update the sorted list, the table and the measured list together,
 * so a removed channel is dropped from all three before it is freed. Callbacks tell holders of
 * channel pointers before channels disappear or are replaced. A process-wide current application
 * is also kept here and passed on as the channel owner.
 */
#include "model/ApplInfo.h"

#include "model/Channel.h"
#include "model/ChannelClipboard.h"
#include "model/ChannelPins.h"
#include "model/MaxChannels.h"
#include "model/Module.h"
#include "model/ModuleTypes.h"

#include <algorithm>
#include <stdexcept>

namespace vexa {

namespace {

// Set only through SetCurrentApplInfo; null before that and after the current application is
// destroyed.
TApplInfo* currentApplInfo = nullptr;

// The pins a channel occupies as far as other channels may not share them: the
// inputs, the outputs, the E-Gas pair and the encoder position pin.
TPinPair PinsForSharing(uint8_t kind, uint8_t moduleType, uint8_t number)
{
    // Only these kinds occupy pins for the sharing rule; any other kind yields an empty pair,
    // which FindChannelOnSamePin reads as no conflict.
    constexpr TChannelKindSet kindsWithPins = KindSet({ctVIN, ctDIN, ctFIN, ctDOUT, ctCOUT, ctPWM, ctEGAS, ctEPOS});
    if (!InKindSet(kindsWithPins, kind))
        return {};
    return ChannelPins(kind, moduleType, number);
}

bool IsMasterType(unsigned moduleType)
{
    // The bound check keeps a type outside the table from indexing past ModuleTypeIsMaster.
    return moduleType < ModuleTypeCount && ModuleTypeIsMaster[moduleType];
}

} // namespace

TApplInfo* CurrentApplInfo()
{
    return currentApplInfo;
}

void SetCurrentApplInfo(TApplInfo* applInfo)
{
    currentApplInfo = applInfo;
    // Keeps the channel owner in step with the current application, null included.
    SetCurrentChannelOwner(applInfo);
}

TApplInfo::TApplInfo()
    : lookup_(size_t{LookupKinds} * LookupModuleTypes * LookupModuleNumbers * LookupNumbers, nullptr)
{
}

TApplInfo::~TApplInfo()
{
    // Dropping the global here keeps CurrentApplInfo from returning a destroyed object.
    if (currentApplInfo == this)
        SetCurrentApplInfo(nullptr);
}

// --- lookup -----------------------------------------------------------------

size_t TApplInfo::LookupIndex(unsigned kind, unsigned moduleType, unsigned moduleNumber, unsigned number)
{
    // Row-major index with the number varying fastest: kind 2, type 1, module number 0, number 5
    // gives ((2·11+1)·5+0)·64+5 = 7365. No bounds are checked here; callers must do that.
    return ((size_t{kind} * LookupModuleTypes + moduleType) * LookupModuleNumbers + moduleNumber) * LookupNumbers
           + number;
}

bool TApplInfo::InLookup(TChannelId id)
{
    // AddChannel uses this to refuse identities that LookupSlot would index out of range.
    return ChannelIdKind(id) < LookupKinds && ChannelIdModuleType(id) < LookupModuleTypes
           && ChannelIdModuleNumber(id) < LookupModuleNumbers && ChannelIdNumber(id) < LookupNumbers;
}

TChannel*& TApplInfo::LookupSlot(TChannelId id)
{
    // Returns a reference so callers can set or clear the slot in place; the id must already be
    // inside the bounds.
    return lookup_[LookupIndex(ChannelIdKind(id), ChannelIdModuleType(id), ChannelIdModuleNumber(id),
                               ChannelIdNumber(id))];
}

TChannel* TApplInfo::LookupChannel(unsigned kind, unsigned moduleType, unsigned number, unsigned moduleNumber) const
{
    // Out-of-range parts give null instead of indexing outside the table. The argument order
    // differs from LookupIndex: number comes before moduleNumber here.
    if (kind >= LookupKinds || moduleType >= LookupModuleTypes || moduleNumber >= LookupModuleNumbers
        || number >= LookupNumbers)
        return nullptr;
    return lookup_[LookupIndex(kind, moduleType, moduleNumber, number)];
}

TChannel* TApplInfo::FindChannel(TChannelId id) const
{
    const unsigned kind = ChannelIdKind(id);
    const unsigned moduleType = ChannelIdModuleType(id);
    const unsigned moduleNumber = ChannelIdModuleNumber(id);
    const unsigned number = ChannelIdNumber(id);
    // Each part is checked against its own fixed limit before indexing, so an id outside those
    // limits yields null.
    if (kind > 38 || moduleType > 10 || moduleNumber > 3 || number > 63)
        return nullptr;
    return lookup_[LookupIndex(kind, moduleType, moduleNumber, number)];
}

// --- copying and clearing ---------------------------------------------------

void TApplInfo::Clear()
{
    // Called before anything is emptied, so listeners can still reach the old channels and
    // modules.
    if (OnClearing)
        OnClearing();
    Description.clear();
    Comment.clear();
    OldCodeText.clear();
    LatestChangeKeyId.clear();
    LatestChangeKeyLabel.clear();
    Version.SetVersion(0, 0);
    AllowFunctionTab = true;
    CodeTransform = {};
    LatestChangeDate = Now();
    // measured_ holds raw pointers into channels_, so it is emptied before the channels are freed.
    measured_.clear();
    // The findings name channels and modules that go now.
    Errors.clear();
    Warnings.clear();
    // Channels go before modules: a channel may still ask for its module.
    for (const auto& channel : channels_)
        LookupSlot(channel->GetId()) = nullptr;
    channels_.clear();
    modules_.clear();
    Language1 = 0;
    Language2 = 0;
    DefaultLanguage = 0;
    Saved = true;
    Sent = true;
}

bool TApplInfo::Assign(const TApplInfo& source)
{
    // Without this check Clear would empty the source before it was copied.
    if (&source == this)
        return true;
    Clear();
    CodeTransform = source.CodeTransform;
    Description = source.Description;
    Version.Assign(source.Version);
    Comment = source.Comment;
    AllowFunctionTab = source.AllowFunctionTab;
    LatestChangeKeyId = source.LatestChangeKeyId;
    LatestChangeKeyLabel = source.LatestChangeKeyLabel;
    LatestChangeDate = source.LatestChangeDate;
    Language1 = source.Language1;
    Language2 = source.Language2;
    DefaultLanguage = source.DefaultLanguage;
    // Each module is rebuilt from its id and added through AddModule, which sorts it in, sets this
    // application as its owner and marks the copy changed.
    for (const auto& module : source.modules_) {
        auto copy = std::make_unique<TModule>(module->GetId());
        copy->Assign(*module);
        AddModule(std::move(copy));
    }
    // Channels go through AddChannel, so each lands in the sorted list and the lookup; an identity
    // outside the lookup raises std::out_of_range partway through the copy.
    for (const auto& channel : source.channels_) {
        auto copy = std::make_unique<TChannel>(channel->Kind);
        copy->Assign(*channel);
        AddChannel(std::move(copy));
    }
    // Every path that returns reports true; failures surface only as exceptions.
    return true;
}

// --- modules ----------------------------------------------------------------

void TApplInfo::AddModule(std::unique_ptr<TModule> module)
{
    const TModuleId id = module->GetId();
    // upper_bound places a module after any with an equal id, so equal ids keep the order of
    // adding.
    const auto at = std::upper_bound(modules_.begin(), modules_.end(), id,
                                     [](TModuleId key, const std::unique_ptr<TModule>& m) { return key < m->GetId(); });
    module->SetApplInfo(this);
    modules_.insert(at, std::move(module));
    MarkChanged();
}

TModule* TApplInfo::AddModule(TModuleId id)
{
    auto module = std::make_unique<TModule>(id);
    TModule* result = module.get();
    AddModule(std::move(module));
    return result;
}

void TApplInfo::RemoveModule(TModule* module)
{
    // A pointer not in the list is ignored. Erasing the owning unique_ptr frees the module, so the
    // caller's pointer dangles afterwards.
    const auto at = std::find_if(modules_.begin(), modules_.end(), [module](const auto& m) { return m.get() == module; });
    if (at == modules_.end())
        return;
    modules_.erase(at);
    MarkChanged();
}

TModule* TApplInfo::ChangeModuleId(TModule* module, TModuleId newId)
{
    const TModuleId oldId = module->GetId();
    // The new module is added before the channels move, so moved channels find a module with their
    // new id; the old module is removed only after its channels have left it.
    auto copy = std::make_unique<TModule>(newId);
    copy->Assign(*module);
    copy->SetId(newId);
    TModule* result = copy.get();
    AddModule(std::move(copy));

    // Collected first: moving changes the channel list.
    std::vector<TChannel*> moving;
    for (const auto& channel : channels_)
        if (channel->GetModuleId() == oldId)
            moving.push_back(channel.get());
    // Each channel keeps its kind and number and takes only the new module's type and module
    // number.
    for (TChannel* channel : moving)
        MoveChannel(channel, MakeChannelId(channel->Kind, ModuleIdType(newId), ModuleIdNumber(newId), channel->Number));
    // The passed pointer is freed here; callers must continue with the returned module.
    RemoveModule(module);
    return result;
}

TModule* TApplInfo::FindModule(TModuleId id) const
{
    // A linear scan of the list; the first module with the id is returned.
    for (const auto& module : modules_)
        if (module->GetId() == id)
            return module.get();
    return nullptr;
}

TModule* TApplInfo::FindModuleByType(unsigned moduleType, unsigned moduleNumber) const
{
    return FindModule(MakeModuleId(moduleType, moduleNumber));
}

TModule* TApplInfo::GetModule(uint16_t index) const
{
    // Indexes follow module id order; an index past the end gives null.
    return index < modules_.size() ? modules_[index].get() : nullptr;
}

uint16_t TApplInfo::CountModulesOfType(unsigned moduleType) const
{
    return static_cast<uint16_t>(std::count_if(modules_.begin(), modules_.end(),
                                               [moduleType](const auto& m) { return m->ModuleType == moduleType; }));
}

TModule* TApplInfo::GetMasterModule() const
{
    // If several modules are masters, the first in module id order is returned.
    for (const auto& module : modules_)
        if (IsMasterType(module->ModuleType))
            return module.get();
    return nullptr;
}

uint8_t TApplInfo::GetMasterType() const
{
    const TModule* master = GetMasterModule();
    // Without a master the mtNone value is returned.
    return master ? static_cast<uint8_t>(master->ModuleType) : static_cast<uint8_t>(mtNone);
}

// --- channels ---------------------------------------------------------------

TChannel* TApplInfo::AddChannel(std::unique_ptr<TChannel> channel)
{
    const TChannelId id = channel->GetId();
    // The check comes before the insert, so a refused channel leaves the list and table untouched
    // and is freed with its unique_ptr.
    if (!InLookup(id))
        throw std::out_of_range("channel identity outside the application's lookup");
    const TChannelId key = channel->GetSortKey();
    // Equal sort keys keep the order of adding, because upper_bound inserts after them.
    const auto at = std::upper_bound(channels_.begin(), channels_.end(), key,
                                     [](TChannelId k, const std::unique_ptr<TChannel>& c) { return k < c->GetSortKey(); });
    TChannel* added = channel.get();
    added->SetApplInfo(this);
    channels_.insert(at, std::move(channel));
    // A second channel with the same identity takes over the slot; the earlier one stays in the
    // list but is no longer found through the lookup.
    LookupSlot(id) = added;
    return added;
}

void TApplInfo::RemoveChannel(TChannel* channel)
{
    const auto at = std::find_if(channels_.begin(), channels_.end(), [channel](const auto& c) { return c.get() == channel; });
    if (at == channels_.end())
        return;
    // Told while the channel still exists, as before every clearing.
    if (OnChannelRemoving)
        OnChannelRemoving(channel);
    // The channel leaves the measured list and the table before its unique_ptr is erased, so
    // neither holds a freed pointer.
    std::erase(measured_, channel);
    TChannel*& slot = LookupSlot(channel->GetId());
    // The slot is cleared only if it points to this channel, so removing a duplicate does not hide
    // the channel that owns the slot.
    if (slot == channel)
        slot = nullptr;
    channels_.erase(at);
}

TChannel* TApplInfo::MoveChannel(TChannel* channel, TChannelId newId)
{
    const TChannelId oldId = channel->GetId();
    // The copy is built with the kind taken from the new id, so a move may change the kind as well
    // as the place.
    auto copy = std::make_unique<TChannel>(ChannelIdKind(newId));
    copy->Assign(*channel);
    copy->SetId(newId);
    // The copy is inserted before the original goes, so both exist while references are rewritten
    // and when OnChannelReplaced runs.
    TChannel* moved = AddChannel(std::move(copy));
    // Every channel, the copy and the original included, has references to the old id rewritten to
    // the new one; the clipboard, if any, gets the same rewrite.
    for (const auto& other : channels_)
        other->ReplaceChannelRef(oldId, newId);
    if (ChannelClipboard)
        ChannelClipboard->ReplaceChannelRef(oldId, newId);
    if (OnChannelReplaced)
        OnChannelReplaced(channel, moved);
    // Removing the original calls OnChannelRemoving, drops it from the measured list and frees it;
    // callers must continue with the returned copy.
    RemoveChannel(channel);
    // The copy joins the measured list only if it is Selected.
    if (moved->Selected)
        AddMeasuredChannel(moved);
    return moved;
}

TChannel* TApplInfo::GetChannel(uint16_t index) const
{
    // Indexes follow sort-key order; an index past the end gives null.
    return index < channels_.size() ? channels_[index].get() : nullptr;
}

uint16_t TApplInfo::CountChannelsOfKind(unsigned kind) const
{
    return static_cast<uint16_t>(
        std::count_if(channels_.begin(), channels_.end(), [kind](const auto& c) { return c->Kind == kind; }));
}

int TApplInfo::CountUsedChannels(TModuleId moduleId, uint8_t kind, bool countBlocked) const
{
    int count = 0;
    // Counts the module's existing channels, of the given kind or of every kind for AnyKind.
    for (const auto& channel : channels_)
        if (channel->GetModuleId() == moduleId && (kind == AnyKind || channel->Kind == kind))
            ++count;
    // Needs a real kind and a type inside the MaxChannels table. Each number of the kind whose
    // pins a channel of another kind on this module uses adds one, even if that number also has a
    // channel of its own.
    if (kind != AnyKind && countBlocked && kind < LookupKinds) {
        const unsigned moduleType = ModuleIdType(moduleId);
        const unsigned moduleNumber = ModuleIdNumber(moduleId);
        if (moduleType < ModuleTypeCount) {
            const int max = MaxChannels[kind][moduleType];
            for (int number = 0; number < max; ++number)
                if (FindChannelOnSamePin(MakeChannelId(kind, moduleType, moduleNumber, static_cast<unsigned>(number))) != 0)
                    ++count;
        }
    }
    return count;
}

bool TApplInfo::HasChannelsAbove(unsigned kind, unsigned moduleType, unsigned number, unsigned moduleNumber) const
{
    // Both parts are bounded before MaxChannels is indexed.
    if (kind >= LookupKinds || moduleType >= LookupModuleTypes)
        return false;
    const int max = MaxChannels[kind][moduleType];
    // A number at or past the kind's maximum has nothing above it.
    if (static_cast<int>(number) >= max)
        return false;
    // Looks up numbers number+1 to max−1: with a maximum of 8 and number 5, only 6 and 7 are
    // checked.
    for (int n = static_cast<int>(number) + 1; n < max; ++n)
        if (LookupChannel(kind, moduleType, static_cast<unsigned>(n), moduleNumber))
            return true;
    return false;
}

bool TApplInfo::IsChannelReferenced(const TChannel* channel, bool includeSelf) const
{
    if (!channel)
        return false;
    const TChannelId id = channel->GetId();
    for (const auto& other : channels_) {
        // With includeSelf false, a channel's reference to itself does not hold it back.
        if (other.get() == channel && !includeSelf)
            continue;
        if (other->KeepsChannel(id))
            return true;
    }
    return false;
}

TChannelId TApplInfo::FindChannelOnSamePin(TChannelId id) const
{
    const TPinPair pins = PinsForSharing(ChannelIdKind(id), ChannelIdModuleType(id), ChannelIdNumber(id));
    // A kind without sharing pins cannot conflict with anything.
    if (pins.First == 0)
        return 0;
    const TModuleId moduleId = ChannelIdModuleId(id);
    const uint8_t kind = ChannelIdKind(id);
    for (const auto& channel : channels_) {
        // Only channels of other kinds on the same module are compared; channels of the same kind
        // never count as sharing.
        if (channel->GetModuleId() != moduleId || channel->Kind == kind)
            continue;
        const TPinPair own = PinsForSharing(channel->Kind, channel->ModuleType, channel->Number);
        // Zero pins are skipped, so an unused second pin never matches. A match on either pin
        // returns the first such channel in sort-key order.
        for (uint16_t pin : {own.First, own.Second})
            if (pin != 0 && (pin == pins.First || pin == pins.Second))
                return channel->GetId();
    }
    return 0;
}

int TApplInfo::CountObjects(uint8_t listType) const
{
    // The math steps are used in state 0 only.
    const int states = listType >= 7 ? 1 : ChannelStateCount;
    int count = 0;
    for (const auto& channel : channels_)
        for (int state = 0; state < states; ++state)
            count += static_cast<int>(channel->ObjectLists[state][listType].Objects.size());
    return count;
}

// --- measured channels ------------------------------------------------------

void TApplInfo::AddMeasuredChannel(TChannel* channel)
{
    // The flag is set even when the channel is already listed, in which case the early return adds
    // no second entry.
    channel->Selected = true;
    if (std::find(measured_.begin(), measured_.end(), channel) != measured_.end())
        return;
    const TChannelId key = channel->GetSortKey();
    // The sorted insert keeps this list in the same order as the channel list.
    const auto at = std::upper_bound(measured_.begin(), measured_.end(), key,
                                     [](TChannelId k, const TChannel* c) { return k < c->GetSortKey(); });
    measured_.insert(at, channel);
}

void TApplInfo::RemoveMeasuredChannel(TChannel* channel)
{
    channel->Selected = false;
    std::erase(measured_, channel);
}

void TApplInfo::ClearMeasuredChannels()
{
    for (TChannel* channel : measured_)
        channel->Selected = false;
    measured_.clear();
    // Also clears channels that are flagged but absent from the measured list.
    for (const auto& channel : channels_)
        channel->Selected = false;
}

void TApplInfo::CollectMeasuredChannels()
{
    // Rebuilds the list from the Selected flags; walking channels_ gives sort-key order without
    // sorting.
    measured_.clear();
    for (const auto& channel : channels_)
        if (channel->Selected)
            measured_.push_back(channel.get());
}

// --- header -----------------------------------------------------------------

bool TApplInfo::HasApplicationCode() const
{
    // True as soon as any byte of the transform is nonzero.
    return std::any_of(CodeTransform.begin(), CodeTransform.end(), [](uint8_t b) { return b != 0; });
}

void TApplInfo::SetDescription(const std::string& text)
{
    // An unchanged text leaves Saved and Sent as they are.
    if (text == Description)
        return;
    Description = text;
    MarkChanged();
}

void TApplInfo::SetComment(const std::string& text)
{
    if (text == Comment)
        return;
    Comment = text;
    MarkChanged();
}

void TApplInfo::SetVersion(const TVersion& version)
{
    // Unlike the other setters, this marks the application changed even when the version is equal.
    Version.Assign(version);
    MarkChanged();
}

void TApplInfo::SetAllowFunctionTab(bool value)
{
    if (value == AllowFunctionTab)
        return;
    AllowFunctionTab = value;
    MarkChanged();
}

} // namespace vexa
