// The order of the graph log's slots: the slots follow the measured channels
// when these are re-sorted, keeping each channel with its samples, and a saved
// log lists its slots in the order readers map a file's channels to slots.

#include "model/Channel.h"
#include "model/GraphInfo.h"

#include <algorithm>
#include <numeric>

namespace vexa {

namespace {

// The slot that logs channel among the first count slots, -1 for none.
int SlotOf(const std::array<TChannel*, GraphSlotCount>& channels, int count, const TChannel* channel)
{
    if (!channel)
        return -1;
    for (int slot = 0; slot < count; ++slot)
        if (channels[static_cast<size_t>(slot)] == channel)
            return slot;
    return -1;
}

template <typename T>
void Permute(std::array<T, GraphSlotCount>& pieces, const std::vector<int>& from)
{
    const std::array<T, GraphSlotCount> old = pieces;
    for (size_t slot = 0; slot < from.size(); ++slot)
        pieces[slot] = old[static_cast<size_t>(from[slot])];
}

void Permute(std::array<TSingleList, GraphSlotCount>& lists, const std::vector<int>& from)
{
    std::array<TSingleList, GraphSlotCount> old;
    for (size_t slot = 0; slot < lists.size(); ++slot)
        old[slot].Swap(lists[slot]);
    for (size_t slot = 0; slot < lists.size(); ++slot) {
        const size_t source = slot < from.size() ? static_cast<size_t>(from[slot]) : slot;
        lists[slot].Swap(old[source]);
    }
}

// The new place of old slot, -1 when it has none.
int NewSlotOf(const std::vector<int>& from, int old)
{
    const auto at = std::find(from.begin(), from.end(), old);
    return at == from.end() ? -1 : static_cast<int>(at - from.begin());
}

} // namespace

bool TGraphInfo::SlotsFilled() const
{
    const int count = LoggedSlots();
    return count > 0 && std::all_of(Channels.begin(), Channels.begin() + count, [](const TChannel* c) { return c; });
}

int TGraphInfo::SlotOfChannel(const TChannel* channel) const
{
    return SlotOf(Channels, std::clamp(ChannelCount, 0, GraphSlotCount), channel);
}

void TGraphInfo::ForgetChannel(const TChannel* channel)
{
    if (!channel)
        return;
    for (size_t slot = 0; slot < Channels.size(); ++slot) {
        if (Channels[slot] != channel)
            continue;
        Channels[slot] = nullptr;
        // A trigger whose channel goes is none, and the first slot is active
        // in place of the channel gone; only the user sets a trigger.
        if (TriggerSlot == static_cast<int>(slot))
            TriggerSlot = -1;
        if (ActiveSlot == slot)
            ActiveSlot = 0;
    }
}

void TGraphInfo::ReorderSlots(const std::vector<int>& from)
{
    std::vector<int> full = from;
    for (int slot = static_cast<int>(full.size()); slot < GraphSlotCount; ++slot)
        full.push_back(slot);
    for (auto* lists : {&Samples, &PreTrigger, &PlotValues, &PlotMin, &PlotMax})
        Permute(*lists, full);
    // The summaries are made again for the lists in their new places.
    summaries_.fill(TSampleBlockSummary{});
    Permute(ChannelColors, full);
    Permute(Visible, full);
    Permute(Channels, full);
    const int active = NewSlotOf(full, ActiveSlot);
    ActiveSlot = static_cast<uint8_t>(active < 0 ? 0 : active);
    if (TriggerSlot >= 0)
        TriggerSlot = static_cast<int8_t>(NewSlotOf(full, TriggerSlot));
}

std::vector<int> TGraphInfo::FollowChannels(const std::vector<TChannel*>& measured)
{
    const int count = static_cast<int>(std::min<size_t>(measured.size(), GraphSlotCount));
    const int logged = LoggedSlots();
    const bool filled = SlotsFilled();
    if (filled && count == logged) {
        std::vector<int> from(static_cast<size_t>(count));
        bool permutation = true;
        for (int slot = 0; slot < count && permutation; ++slot) {
            from[static_cast<size_t>(slot)] = SlotOf(Channels, logged, measured[static_cast<size_t>(slot)]);
            permutation = from[static_cast<size_t>(slot)] >= 0 &&
                          std::count(from.begin(), from.begin() + slot, from[static_cast<size_t>(slot)]) == 0;
        }
        if (permutation) {
            std::vector<int> same(from.size());
            std::iota(same.begin(), same.end(), 0);
            if (from == same)
                return {};
            ReorderSlots(from);
            return from;
        }
    }
    // A log with data keeps its channels: the list changed in a way no slot
    // can follow (a channel came or went without the log being cleared).
    if (HasData && std::any_of(Channels.begin(), Channels.begin() + logged, [](const TChannel* c) { return c; }))
        return {};
    const TChannel* trigger = TriggerSlot >= 0 && TriggerSlot < logged ? Channels[static_cast<size_t>(TriggerSlot)] : nullptr;
    const TChannel* active = ActiveSlot < logged ? Channels[ActiveSlot] : nullptr;
    Channels.fill(nullptr);
    for (int slot = 0; slot < count; ++slot)
        Channels[static_cast<size_t>(slot)] = measured[static_cast<size_t>(slot)];
    ChannelCount = count;
    // The trigger and the active slot stay on their channels; a slot whose
    // channel went (or was let go of) names none: no trigger, the first slot active.
    TriggerSlot = static_cast<int8_t>(SlotOf(Channels, count, trigger));
    const int slot = SlotOf(Channels, count, active);
    ActiveSlot = static_cast<uint8_t>(slot < 0 ? 0 : slot);
    return {};
}

std::vector<int> TGraphInfo::SavedSlotOrder() const
{
    const int count = LoggedSlots();
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    if (!SlotsFilled())
        return order;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return Channels[static_cast<size_t>(a)]->GetSortKey() < Channels[static_cast<size_t>(b)]->GetSortKey();
    });
    return order;
}

} // namespace vexa
