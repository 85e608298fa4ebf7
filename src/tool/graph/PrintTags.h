#pragma once
// Print tags: small slot numbers placed on the curves for the printout. They
// live in the graph view, not in the log file.

#include "tool/graph/GraphViewport.h"

#include <array>
#include <functional>

namespace vexa {

struct TPrintTag {
    bool Present = false;
    float Time = 0;  // seconds
    float Value = 0; // in the slot's unit
    friend bool operator==(const TPrintTag&, const TPrintTag&) = default;
};

using TPrintTags = std::array<TPrintTag, 10>;

// Tags for the first slotCount slots, staggered along the curves: slot i at
// column W div 16 × (i + 1) with the slot's plot value there (plotValue(slot,
// column); a column without a plot point gives the tag no value).
void CreatePrintTags(TPrintTags& tags, const TGraphViewport& view, int slotCount,
                     const std::function<bool(int slot, int column, float& value)>& plotValue);
void RemovePrintTags(TPrintTags& tags);
// True when the graph has channels and slot 0 has a tag.
bool HasPrintTags(const TPrintTags& tags, int slotCount);

} // namespace vexa
