#pragma once
// The link's table of application-code transforms: slot 0 holds 16 zero bytes
// (no code), slots 1 .. AppCodeCount() - 1 the transforms of codes the user holds.
// CurrentAppCode() is the slot that requests carrying a code send.

#include "model/AppCodeList.h"
#include "model/CodeTransform.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vexa {

// Turns a code text into its transform (MakeCodeTransform unless a test says otherwise).
using TMakeCodeTransform = std::function<TAppCodeTransform(const std::string&)>;

class TAppCodeTable {
public:
    static constexpr int SlotCount = 20;

    // Slot 0 only, current slot 0.
    TAppCodeTable() = default;

    // Starts over with slot 0 and puts the transforms of the first 19 codes of
    // the list that have 1 to MaxAppCodeLength characters into slots 1, 2, ...;
    // longer codes and the empty code are passed over (they stay in the list).
    // The current slot becomes 0.
    void FillFromCodes(const TAppCodeList& codes, const TMakeCodeTransform& makeTransform = MakeCodeTransform);
    // Enters a newly accepted transform: into the next free slot while there is
    // one, otherwise into the last slot; that slot becomes the current one.
    void AddCodeToTable(const TAppCodeTransform& transform);

    // Slots in use (1 to SlotCount).
    int AppCodeCount() const { return count_; }
    int CurrentAppCode() const { return current_; }
    // Makes slot current; raises std::out_of_range unless 0 <= slot < AppCodeCount().
    void SetCurrentAppCode(int slot);
    // The transform in slot; raises std::out_of_range unless 0 <= slot < AppCodeCount().
    const TAppCodeTransform& Slot(int slot) const;
    const TAppCodeTransform& CurrentTransform() const { return Slot(current_); }
    // True when one of the slots in use holds the transform (always for 16 zero bytes).
    bool HoldsTransform(const TAppCodeTransform& transform) const;

private:
    void CheckSlot(int slot) const;

    std::array<TAppCodeTransform, SlotCount> slots_{};
    int count_ = 1;
    int current_ = 0;
};

// The link's one table, filled from KnownAppCodes at start-up.
extern TAppCodeTable AppCodeTable;

} // namespace vexa
