/*
 * Each caption edit changes FStrings directly, then uses friend access to fix the owning tab set's
 * FTabIndex and FFirstVisibleTab where the edit can shift them, and ends with TabsChanged so the
 * set lays out and redraws.
 */
#include "tool/controls/TabList.h"

#include "model/Exceptions.h"
#include "tool/controls/HVTabSet.h"
#include "tool/controls/TabStripLayout.h"

#include <algorithm>

namespace vexa {

namespace {

// Valid indices are 0..count-1, so with count 3 an index of 3 or -1 throws.
void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

int TTabList::Add(const QString& s)
{
    FStrings.append(s);
    FTabSet->TabsChanged();
    return Count() - 1;
}

void TTabList::Insert(int index, const QString& s)
{
    // Insert accepts index == Count(), which appends, so its bound is one wider than CheckIndex's.
    if (index < 0 || index > Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    FStrings.insert(index, s);
    // The selection moves with its caption: with tab 2 selected, inserting at 1 makes it 3, and -1
    // (nothing selected) stays -1.
    FTabSet->FTabIndex = SelectedAfterInsert(FTabSet->FTabIndex, index);
    FTabSet->TabsChanged();
}

void TTabList::Put(int index, const QString& s)
{
    CheckIndex(index, Count());
    FStrings[index] = s;
    FTabSet->TabsChanged();
}

void TTabList::Delete(int index)
{
    CheckIndex(index, Count());
    const bool wasSelected = index == FTabSet->FTabIndex;
    FStrings.removeAt(index);
    // Only an index past the new end is pulled back: selected 4 of 5, one deleted, becomes 3;
    // deleting the only caption gives -1.
    FTabSet->FTabIndex = SelectedAfterDelete(FTabSet->FTabIndex, Count());
    // The first tab drawn stays one of the list's (0 for an empty list).
    FTabSet->FFirstVisibleTab = std::clamp(FTabSet->FFirstVisibleTab, 0, std::max(Count() - 1, 0));
    FTabSet->TabsChanged();
    // Click runs after the indices are fixed and TabsChanged has been called, so a handler sees
    // the new selection.
    if (wasSelected)
        FTabSet->Click();
}

void TTabList::Clear()
{
    FStrings.clear();
    FTabSet->FTabIndex = -1;
    FTabSet->FFirstVisibleTab = 0;
    FTabSet->TabsChanged();
}

void TTabList::AddStrings(const QStringList& strings)
{
    FTabSet->setUpdatesEnabled(false);
    // Appending at the end shifts neither the selected nor the first visible index, so neither is
    // touched.
    FStrings.append(strings);
    FTabSet->setUpdatesEnabled(true);
    FTabSet->TabsChanged();
}

} // namespace vexa
