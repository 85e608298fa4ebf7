/*
 * Holds up to SlotCount transforms in a fixed array, of which the first count_ are in use. Slot 0
 * keeps its reset value because every write goes to index 1 or above. FillFromCodes rebuilds the
 * table from a code list, AddCodeToTable appends or overwrites the last slot, and each slot lookup
 * passes through CheckSlot first.
 */
#include "model/AppCodeTable.h"

#include "model/Utf8Text.h"

#include <algorithm>
#include <stdexcept>

namespace vexa {

TAppCodeTable AppCodeTable;

namespace {

bool FitsTable(const std::string& code)
{
    const size_t length = Utf8CharCount(code);
    return length > 0 && length <= MaxAppCodeLength;
}

} // namespace

void TAppCodeTable::FillFromCodes(const TAppCodeList& codes, const TMakeCodeTransform& makeTransform)
{
    slots_ = {};
    count_ = 1;
    current_ = 0;
    for (const std::string& code : codes.Items()) {
        // The check comes before the write, so at most 19 codes go in; with count_ at 20 the loop
        // stops before indexing past the array.
        if (count_ == SlotCount)
            break;
        if (!FitsTable(code))
            continue;
        slots_[static_cast<size_t>(count_)] = makeTransform(code);
        ++count_;
    }
}

void TAppCodeTable::AddCodeToTable(const TAppCodeTransform& transform)
{
    if (count_ < SlotCount) {
        slots_[static_cast<size_t>(count_)] = transform;
        current_ = count_;
        ++count_;
    } else {
        // Once all 20 slots are used, each new transform replaces the one in slot 19, and slots 1
        // to 18 are kept.
        slots_[SlotCount - 1] = transform;
        current_ = SlotCount - 1;
    }
}

void TAppCodeTable::CheckSlot(int slot) const
{
    if (slot < 0 || slot >= count_)
        throw std::out_of_range("application code slot " + std::to_string(slot) + " is not in use");
}

void TAppCodeTable::SetCurrentAppCode(int slot)
{
    CheckSlot(slot);
    current_ = slot;
}

const TAppCodeTransform& TAppCodeTable::Slot(int slot) const
{
    CheckSlot(slot);
    return slots_[static_cast<size_t>(slot)];
}

bool TAppCodeTable::HoldsTransform(const TAppCodeTransform& transform) const
{
    // Only the slots in use are searched, and slot 0 is always among them.
    return std::find(slots_.begin(), slots_.begin() + count_, transform) != slots_.begin() + count_;
}

} // namespace vexa
