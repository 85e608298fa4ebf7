/*
 * Owns the links in a vector whose index is the number a panel stores for a row. The input slots
 * are kept compacted: used positions first, in order, then -1. Attach records a link's position in
 * its panel's marks and, for an input, in a slot; Add and Update go through Attach and undo a
 * refusal. Remove clears the panel mark, reports the position to every panel, renumbers the slots
 * and then erases, so later links move down by one.
 */
#include "simulator/links/ExcelLinkList.h"

#include <algorithm>

namespace vexa::sim {

TExcelCell* TExcelLinkList::At(int Position) const
{
    // Any position out of range, -1 included, gives null.
    return Position >= 0 && Position < Count() ? FLinks[size_t(Position)].get() : nullptr;
}

int TExcelLinkList::PositionOf(const TExcelCell* Link) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLinks[size_t(i)].get() == Link)
            return i;
    return -1;
}

TExcelCell* TExcelLinkList::Find(const TPanelLinks& Panel, TChannelType Kind, int Index) const
{
    return At(Panel.Find(Kind, Index));
}

std::vector<TExcelCell*> TExcelLinkList::InputLinks() const
{
    std::vector<TExcelCell*> links;
    // Free slots hold -1, which At turns into null, so they are skipped.
    for (int slot : FInputSlots)
        if (TExcelCell* link = At(slot))
            links.push_back(link);
    return links;
}

bool TExcelLinkList::HasLinks() const
{
    return !FLinks.empty() || std::any_of(FInputSlots.begin(), FInputSlots.end(), [](int s) { return s >= 0; });
}

TExcelLinkList::TAddResult TExcelLinkList::Attach(TExcelCell* Link, int Position)
{
    TPanelLinks* panel = FHooks.PanelOf(*Link);
    if (!panel)
        return TAddResult::NoPanel;
    if (Link->IsInput) {
        // A slot already holding this position is reused, so updating an input link takes no
        // second slot; only when there is none is the first free slot taken.
        auto slot = std::find(FInputSlots.begin(), FInputSlots.end(), Position);
        if (slot == FInputSlots.end())
            slot = std::find(FInputSlots.begin(), FInputSlots.end(), -1);
        if (slot == FInputSlots.end())
            return TAddResult::NoSlot;
        *slot = Position;
    }
    panel->Set(TChannelType(Link->Kind), Link->Index, Position);
    FHooks.Changed(*Link, true);
    return TAddResult::Added;
}

TExcelLinkList::TAddResult TExcelLinkList::Add(std::unique_ptr<TExcelCell> Link)
{
    if (!FHooks.PanelOf(*Link))
        return TAddResult::NoPanel;
    TExcelCell* link = Link.get();
    FLinks.push_back(std::move(Link));
    // Appended first so that Count() - 1 is the position Attach records. On a refusal nothing has
    // been written to the panel or the slots, so popping is enough.
    const TAddResult result = Attach(link, Count() - 1);
    if (result != TAddResult::Added)
        FLinks.pop_back();
    return result;
}

TExcelLinkList::TAddResult TExcelLinkList::Update(TExcelCell* Link)
{
    const int position = PositionOf(Link);
    if (position < 0)
        return TAddResult::NoPanel;
    const TAddResult result = Attach(Link, position);
    // A refused update destroys the record: the caller's pointer is no longer valid.
    if (result != TAddResult::Added)
        Remove(Link);
    return result;
}

void TExcelLinkList::FreeInputSlot(const TExcelCell* Link)
{
    const int position = PositionOf(Link);
    for (int& slot : FInputSlots)
        if (slot == position)
            slot = -1;
    CompactSlots();
}

void TExcelLinkList::CompactSlots()
{
    // Stable, so the inputs keep their order and the free slots stay at the end, where Attach
    // looks for them.
    std::stable_partition(FInputSlots.begin(), FInputSlots.end(), [](int s) { return s >= 0; });
}

void TExcelLinkList::Remove(TExcelCell* Link)
{
    const int position = PositionOf(Link);
    if (position < 0)
        return;
    if (TPanelLinks* panel = FHooks.PanelOf(*Link)) {
        panel->Set(TChannelType(Link->Kind), Link->Index, -1);
        FHooks.Changed(*Link, false);
        FHooks.EachPanel([position](TPanelLinks& each) { each.LinkRemoved(position); });
    }
    // The erase below shifts every later link down by one, so slots above the removed position are
    // lowered to match.
    for (int& slot : FInputSlots) {
        if (slot == position)
            slot = -1;
        else if (slot > position)
            --slot;
    }
    CompactSlots();
    FLinks.erase(FLinks.begin() + position);
}

void TExcelLinkList::Reset()
{
    // Slots and every panel's marks are cleared first; each removal then takes the link at
    // position 0 until the list is empty.
    FInputSlots.fill(-1);
    FHooks.EachPanel([](TPanelLinks& each) { each.Clear(); });
    while (!FLinks.empty())
        Remove(FLinks.front().get());
}

} // namespace vexa::sim
